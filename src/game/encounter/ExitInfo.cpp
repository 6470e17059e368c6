#include "game/encounter/ExitInfo.h"

#include "game/presentation/AudioManager.h"
#include "game/screens/GameManager.h"
#include "game/screens/Menu.h"

namespace talom::game {

void ExitInfo::Awake() { anim = GetComponent<engine::Animator>(); }

void ExitInfo::OnPointerClick(const engine::PointerEventData&) {
    Toggle();
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void ExitInfo::Toggle() {
    if (!gameObject()->activeSelf()) {
        if (GameManager::isBoardObstructed) return;
        gameObject()->SetActive(true);
        if (Menu::DisableIconsExcept) Menu::DisableIconsExcept(MenuButton::Exit);
        GameManager::isBoardObstructed = true;
        if (AudioManager::Instance) AudioManager::Instance->PlayUISlide();
        return;
    }
    // Already sliding away: a second tap changes nothing.
    if (anim && anim->currentState() == "SlideOut" && anim->IsPlaying()) return;
    if (anim) anim->Play("SlideOut");
    else Disable();
    GameManager::isBoardObstructed = false;
}

void ExitInfo::Disable() {
    if (Menu::EnableIcons) Menu::EnableIcons();
    gameObject()->SetActive(false);
}

} // namespace talom::game
