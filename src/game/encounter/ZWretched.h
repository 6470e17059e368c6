#pragma once
// The wretched ("Z-04"): hides its damage as "??", then reveals a blow of 20.
#include "game/encounter/ZVariant.h"

namespace talom::game {

class ZWretched : public ZVariant {
  public:
    CardBoard* cardBoard = nullptr;
    int actionCount = 0;

    static constexpr int REVEALED_DAMAGE = 20;
    static constexpr int REVEAL_AFTER = 3;

    void OnEnable() override;

  protected:
    void OnAction() override;
};

} // namespace talom::game
