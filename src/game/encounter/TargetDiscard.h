#pragma once
// The discard area's target: a card released here leaves the hand.
#include "game/encounter/TargetArea.h"

namespace talom::game {

class DiscardPanel;

class TargetDiscard : public TargetArea {
  public:
    DiscardPanel* discardArea = nullptr;

    void Update() override;
    void Discard();

  protected:
    DropPanel* Panel() const override;
};

} // namespace talom::game
