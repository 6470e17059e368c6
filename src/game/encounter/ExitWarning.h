#pragma once
// Warns that the hand will not fit the backpack before leaving.
#include "engine/core/Component.h"
#include "engine/ui/Animator.h"

namespace talom::game {

class ExitWarning : public engine::Component {
  public:
    engine::Animator* anim = nullptr;

    void Awake() override;
    void Toggle();
    void Disable();
    // Stays: the warning goes away.
    void Cancel();
    // Leaves anyway: the cards that do not fit are lost.
    void Proceed();
};

} // namespace talom::game
