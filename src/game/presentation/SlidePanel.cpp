/*
 * Shows and hides a panel by switching its object on and off, telling the panel stack of both.
 * Close only begins the hiding: Disable switches the object off, directly when there is no
 * animator.
 */
#include "game/presentation/SlidePanel.h"

#include "game/presentation/AudioManager.h"
#include "game/presentation/PanelStack.h"

namespace talom::game {

void SlidePanel::Click() {
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void SlidePanel::OnEnable() {
    closing = false;
    // Over the screen without its lock: the back key closes it first.
    PanelStack::OpenFor(this, PanelStack::Kind::Over, &SlidePanel::Close, &SlidePanel::Disable);
    Opened();
}

void SlidePanel::Toggle() {
    if (gameObject()->activeSelf()) return Close();
    Click();
    gameObject()->SetActive(true);
}

void SlidePanel::Close() {
    // A repeated close during the slide would replay sound and animation.
    if (closing) return;
    closing = true;
    PanelStack::Close(gameObject());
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
