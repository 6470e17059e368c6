#include "game/screens/InputNamePanel.h"

#include "game/data/Database.h"
#include "game/data/Persistence.h"
#include "game/screens/CanvasTitleScreen.h"

namespace talom::game {

using namespace engine;

void InputNamePanel::Awake() {
    anim = GetComponent<Animator>();
}

void InputNamePanel::OnEnable() {
    if (inputField) inputField->ActivateInputField();
}

int InputNamePanel::CharacterCount(const std::string& text) {
    int count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

void InputNamePanel::Submit() {
    if (!inputField || !Database::Instance) return;
    // The name as typed: no trimming.
    const std::string typed = inputField->text();
    if (CharacterCount(typed) < MIN_NAME_LENGTH) {
        ShowError(tooShortMessage);
        return;
    }
    SaveData record = Persistence::GetSaveData();
    // The old key stays behind the name, so two players of the same name differ.
    record.id = typed + "_" + record.id;
    record.name = typed;
    // The record becomes the live one only once it is on disk: a name that could not be
    // written must not look entered (the panel stays open and says so).
    if (!Persistence::Save(record)) {
        ShowError(saveFailedMessage);
        return;
    }
    Database::Instance->SetSaveData(record);
    if (CanvasTitleScreen::UpdateUserName) CanvasTitleScreen::UpdateUserName();
    if (error) error->gameObject()->SetActive(false);
    if (inputField) inputField->DeactivateInputField();
    if (anim && anim->HasState("SlideOut"))
        anim->Play("SlideOut");
    else
        Disable();
}

void InputNamePanel::Disable() {
    gameObject()->SetActive(false);
}

void InputNamePanel::ShowError(const std::string& message) {
    if (!error) return;
    error->text = message;
    error->gameObject()->SetActive(true);
}

} // namespace talom::game
