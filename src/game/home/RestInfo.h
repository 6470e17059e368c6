#pragma once
// The bed panel: its rest button can be used only once a location has been cleared since
// the last rest.
#include "engine/core/Component.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"

namespace talom::game {

class RestInfo : public engine::Component {
  public:
    engine::Animator* anim = nullptr;
    engine::Button* rest = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The close button: the panel slides out.
    void Hide();
    // The end of "SlideOut".
    void Disable();
};

} // namespace talom::game
