#pragma once
// Explains that the way out is not clear while a card on the board is face down.
#include "engine/core/Component.h"
#include "engine/ui/Animator.h"
#include "engine/ui/PointerEvents.h"

namespace talom::game {

class ExitInfo : public engine::Component, public engine::IPointerClickHandler {
  public:
    engine::Animator* anim = nullptr;

    void Awake() override;
    void OnPointerClick(const engine::PointerEventData& e) override;
    void Toggle();
    // The end of "SlideOut": the menu comes back and the panel goes.
    void Disable();
};

} // namespace talom::game
