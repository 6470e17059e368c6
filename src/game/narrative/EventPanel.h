#pragma once
// The event panel: the picture, the title, the description and four options; after a
// choice the outcome and a tap to go on. What the choice does happens once the panel has
// slid away.
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "game/narrative/SOEvent.h"

#include <array>

namespace talom::game {

class EventPanel : public engine::Component, public engine::IPointerClickHandler {
  public:
    // What the chosen option does, run once when the panel has closed.
    static inline engine::Port<void()> PostAction;
    // Makes one option button (0 to 3) unusable for the rest of this showing.
    static inline engine::Port<void(int)> DisableButton;

    engine::Image* image = nullptr;
    engine::Text* name = nullptr;
    // The description, later the outcome.
    engine::Text* desc = nullptr;
    // Holds the four option buttons.
    engine::GameObject* optionPanel = nullptr;
    engine::Text* textOption1 = nullptr;
    engine::Text* textOption2 = nullptr;
    engine::Text* textOption3 = nullptr;
    engine::Text* textOption4 = nullptr;
    // "Tap to continue", shown with the outcome.
    engine::Text* textProceed = nullptr;
    std::array<engine::Button*, 4> buttons{};
    engine::Animator* anim = nullptr;
    // The event shown (a copy).
    EventPtr data;

    void Awake() override;

    // Puts the event on the panel and slides it in.
    void Show(EventPtr event);
    // The outcome replaces the description and the options give way to the tap marker.
    void ShowPostActionText(const std::string& text);
    void Option1();
    void Option2();
    void Option3();
    void Option4();
    // Slides the panel out.
    void Hide();
    // The end of "SlideOut": the buttons come back, the outcome takes effect, the panel goes.
    void Disable();
    // A tap on the panel goes on once the outcome is shown.
    void OnPointerClick(const engine::PointerEventData& e) override;

  private:
    void AfterOption();
};

} // namespace talom::game
