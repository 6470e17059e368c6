#include "game/presentation/SlidePanel.h"

#include "game/presentation/AudioManager.h"

namespace talom::game {

void SlidePanel::Click() {
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void SlidePanel::OnEnable() {
    closing = false;
    Opened();
}

void SlidePanel::Toggle() {
    if (gameObject()->activeSelf()) return Close();
    Click();
    gameObject()->SetActive(true);
}

void SlidePanel::Close() {
    if (closing) return;
    closing = true;
    Click();
    if (anim)
        anim->Play("SlideOut");
    else
        Disable();
}

void SlidePanel::Disable() {
    gameObject()->SetActive(false);
}

} // namespace talom::game
