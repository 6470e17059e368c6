#pragma once
// The use area's target: heals and syringes work on the player, explosives go off.
#include "game/encounter/TargetArea.h"

namespace talom::game {

class UseCardPanel;

class TargetCardUse : public TargetArea {
  public:
    UseCardPanel* useCardArea = nullptr;

    void Update() override;
    void UseCard();

  protected:
    DropPanel* Panel() const override;
};

} // namespace talom::game
