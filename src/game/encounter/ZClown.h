#pragma once
// The clown ("Z-02"): calls in a common zombie after every action.
#include "game/encounter/ZVariant.h"

namespace talom::game {

class ZClown : public ZVariant {
  protected:
    void OnAction() override;
};

} // namespace talom::game
