#pragma once
// A panel that slides in over a screen and out again: a button opens it with a click, the
// same button or its close button slides it out, and the end of "SlideOut" switches it off.
#include "engine/core/Component.h"
#include "engine/ui/Animator.h"

namespace talom::game {

class SlidePanel : public engine::Component {
  public:
    engine::Animator* anim = nullptr;

    void OnEnable() override;
    // Opens the panel (the button sound plays), or slides it out when it is open.
    void Toggle();
    void Close();
    // The end of "SlideOut".
    void Disable();

  protected:
    // Fills the panel each time it opens.
    virtual void Opened() {}
    // The interface's button sound.
    static void Click();

  private:
    bool closing = false;
};

} // namespace talom::game
