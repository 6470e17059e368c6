/*
 * Dims and restores the menu bar's buttons and passes their taps on to the game manager or the
 * exit. OnEnable fills three static ports, through which other code can drive the bar without a
 * pointer to it. Dimming waits for the end of the frame, while enabling takes effect at once. Both
 * end in ActivateButton, which changes the icon's opacity and the button's response to taps
 * together.
 */
#include "game/screens/Menu.h"

#include "engine/ui/Image.h"
#include "game/data/Lessons.h"
#include "game/encounter/Exit.h"
#include "game/presentation/AudioManager.h"
#include "game/screens/GameManager.h"

namespace talom::game {

using namespace engine;

void Menu::OnEnable() {
    DisableIconsExcept = [this](MenuButton b) { _DisableIconsExcept(b); };
    EnableSpecificIcons = [this](std::vector<MenuButton> bs) { _EnableIcons(bs); };
    EnableIcons = [this] { _EnableIcons(); };
}

Button* Menu::Find(MenuButton menuButton) const {
    std::string name = MenuButtonName(menuButton);
    // None matches no button, so DisableAtEndOfFrame gets a null `keep` and dims the whole bar.
    if (menuButton == MenuButton::None) return nullptr;
    for (Button* b : buttons)
        if (b && b->gameObject()->name == name) return b;
    return nullptr;
}

void Menu::_DisableIconsExcept(MenuButton menuButton) {
    StartCoroutine(DisableAtEndOfFrame(menuButton));
}

Routine Menu::DisableAtEndOfFrame(MenuButton menuButton) {
    // The wait lets the dimming win over an _EnableIcons call made earlier in the same frame.
    co_await EndOfFrame{};
    Button* keep = Find(menuButton);
    for (Button* b : buttons)
        ActivateButton(b, b == keep);
    // The class is written game::Exit because the method Menu::Exit hides its name here.
    if (Lessons::Running() && menuButton == MenuButton::Exit && game::Exit::Enable) game::Exit::Enable(true);
}

void Menu::_EnableIcons() {
    for (Button* b : buttons)
        ActivateButton(b, true);
}

void Menu::_EnableIcons(const std::vector<MenuButton>& menuButtons) {
    for (MenuButton m : menuButtons)
        if (Button* b = Find(m)) ActivateButton(b, true);
}

void Menu::ActivateButton(Button* button, bool val) {
    if (!button) return;
    // A button without a child or an Image skips the fading but still has its interactable state
    // set.
    if (GameObject* iconObject = button->gameObject()->GetChild(0))
        if (Image* icon = iconObject->GetComponent<Image>())
            icon->color = icon->color.WithAlpha(val ? 1.0f : 15.0f / 255.0f);
    button->SetInteractable(val);
}

void Menu::Exit() {
    if (exit) exit->Invoke(board);
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void Menu::ToggleBackpack() {
    if (GameManager::Instance) GameManager::Instance->ToggleBackpack();
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void Menu::ToggleDiscard() {
    if (GameManager::Instance) GameManager::Instance->ToggleDiscardPanel();
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void Menu::ToggleJournal() {
    if (GameManager::Instance) GameManager::Instance->ToggleJournal();
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

} // namespace talom::game
