/*
 * Slides an explanatory panel in and out while keeping the panel stack and menu icons in step.
 * Toggle opens it or starts "SlideOut", and Disable finishes the closing.
 */
#include "game/encounter/ExitInfo.h"

#include "game/presentation/AudioManager.h"
#include "game/screens/GameManager.h"
#include "game/screens/Menu.h"

namespace talom::game {

using namespace engine;

void ExitInfo::Awake() {
    anim = GetComponent<engine::Animator>();
}

void ExitInfo::OnPointerClick(const engine::PointerEventData&) {
    Toggle();
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void ExitInfo::Toggle() {
    if (!gameObject()->activeSelf()) {
        // If the stack refuses the panel, it stays inactive and the menu icons are left alone.
        if (!PanelStack::OpenFor(this, PanelStack::Kind::Covering, &ExitInfo::Toggle, &ExitInfo::Disable))
            return;
        gameObject()->SetActive(true);
        if (Menu::DisableIconsExcept) Menu::DisableIconsExcept(MenuButton::Exit);
        if (AudioManager::Instance) AudioManager::Instance->PlayUISlide();
        return;
    }
    // Already sliding away: a second tap changes nothing.
    if (anim && anim->currentState() == "SlideOut" && anim->IsPlaying()) return;
    if (anim)
        anim->Play("SlideOut");
    else
        Disable();
    // The stack entry goes as the slide starts; the object itself stays active until Disable.
    PanelStack::Close(gameObject());
}

void ExitInfo::Disable() {
    if (Menu::EnableIcons) Menu::EnableIcons();
    gameObject()->SetActive(false);
}

} // namespace talom::game
