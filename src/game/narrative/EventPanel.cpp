/*
 * Shows one event and carries the choice through to its effect. Show fills the panel and slides it
 * in, an option runs the event's behaviour, a tap after the outcome calls Hide, and Disable
 * finishes the showing. The effect waits in PostAction meanwhile, and Disable takes it out and
 * runs it, unless the stack dismisses the panel first.
 */
#include "game/narrative/EventPanel.h"

#include "game/presentation/PanelStack.h"

#include "game/presentation/AudioManager.h"

namespace talom::game {

using namespace engine;

void EventPanel::Awake() {
    if (!anim) anim = GetComponent<Animator>();
    // An index outside 0 to 3, or a button that is not set, is ignored.
    DisableButton.Publish(this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(buttons.size()) && buttons[index])
            buttons[index]->SetInteractable(false);
    });
}

void EventPanel::Show(EventPtr event) {
    data = std::move(event);
    if (!data) return;
    if (image) image->sprite = data->image;
    if (name) name->text = data->name;
    if (desc) desc->text = data->desc;
    if (textOption1) textOption1->text = data->option1;
    if (textOption2) textOption2->text = data->option2;
    if (textOption3) textOption3->text = data->option3;
    if (textOption4) textOption4->text = data->option4;
    // The event waits for its answer: the back key leaves it be; the end of the run puts it
    // away without its outcome.
    Handle<EventPanel> self(this);
    // Dropping PostAction here is what loses the outcome. The buttons are enabled again because a
    // DisableButton call must not outlast this showing.
    auto dismiss = [self] {
        if (!self) return;
        PostAction = nullptr;
        for (Button* b : self->buttons)
            if (b) b->SetInteractable(true);
        self->gameObject()->SetActive(false);
    };
    if (!PanelStack::Open(
            gameObject(), PanelStack::Kind::Interrupt, [] {}, dismiss))
        return;
    if (textProceed) textProceed->gameObject()->SetActive(false);
    if (optionPanel) optionPanel->SetActive(true);
    gameObject()->SetActive(true);
    if (AudioManager::Instance) AudioManager::Instance->PlayUISlide();
}

void EventPanel::ShowPostActionText(const std::string& text) {
    if (textProceed) textProceed->gameObject()->SetActive(true);
    if (optionPanel) optionPanel->SetActive(false);
    if (desc) desc->text = text;
}

void EventPanel::Option1() {
    // An option may only disable its button, as EventThreeMen's first does without a melee weapon;
    // the options then stay up for another choice.
    if (data) data->Option1();
    AfterOption();
}
void EventPanel::Option2() {
    if (data) data->Option2();
    AfterOption();
}
void EventPanel::Option3() {
    if (data) data->Option3();
    AfterOption();
}
void EventPanel::Option4() {
    if (data) data->Option4();
    AfterOption();
}

void EventPanel::AfterOption() {
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void EventPanel::Hide() {
    PanelStack::Close(gameObject());
    if (anim) anim->Play("SlideOut");
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void EventPanel::Disable() {
    for (Button* b : buttons)
        if (b) b->SetInteractable(true);
    // Taken out and cleared before the call, so the effect runs once and a PostAction it sets
    // itself is kept.
    std::function<void()> effect = static_cast<const std::function<void()>&>(PostAction);
    PostAction = nullptr;
    PanelStack::Close(gameObject());
    if (effect) effect();
    gameObject()->SetActive(false);
}

void EventPanel::OnPointerClick(const PointerEventData&) {
    // The visible tap marker is the only record that an outcome is shown, so earlier taps do
    // nothing.
    if (textProceed && textProceed->gameObject()->activeInHierarchy()) Hide();
}

} // namespace talom::game
