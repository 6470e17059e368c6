#pragma once
// What the use, discard and sell areas share: a highlight and a "Hide" animation.
#include "engine/core/Component.h"
#include "engine/ui/Animator.h"

namespace talom::game {

// A drop area's panel. Shown by the run coordinator, lit while its target is marked,
// and gone through its "Hide" animation, whose end calls Disable.
class DropPanel : public engine::Component {
  public:
    engine::GameObject* highlight = nullptr;
    engine::Animator* anim = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Highlight(bool val);
    // Ends the panel (the end of "Hide").
    virtual void Disable();

  protected:
    void HidePanel();
    // Binds the panel's own Hide port.
    virtual void PublishHide() = 0;
};

} // namespace talom::game
