/*
 * Asks the player to confirm leaving when the hand does not fit the backpack. Toggle opens the
 * panel or slides it away, Cancel closes it through Toggle, and Proceed closes it and calls the
 * save port for home or for a location.
 */
#include "game/encounter/ExitWarning.h"

#include "game/encounter/Exit.h"
#include "game/presentation/AudioManager.h"
#include "game/screens/CanvasInGame.h"
#include "game/screens/GameManager.h"

namespace talom::game {

using namespace engine;

void ExitWarning::Awake() {
    anim = GetComponent<engine::Animator>();
}

void ExitWarning::Toggle() {
    if (!gameObject()->activeSelf()) {
        if (!PanelStack::OpenFor(this, PanelStack::Kind::Covering, &ExitWarning::Cancel,
                                 &ExitWarning::Disable))
            return;
        gameObject()->SetActive(true);
        if (AudioManager::Instance) AudioManager::Instance->PlayUISlide();
        return;
    }
    // A tap during the slide must not restart the animation.
    if (anim && anim->currentState() == "SlideOut" && anim->IsPlaying()) return;
    if (anim)
        anim->Play("SlideOut");
    else
        Disable();
    PanelStack::Close(gameObject());
}

void ExitWarning::Disable() {
    gameObject()->SetActive(false);
}

void ExitWarning::Cancel() {
    Toggle();
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void ExitWarning::Proceed() {
    // A second press in the same moment (or one after the run ended) leaves only once.
    if (!PanelStack::IsOpen(gameObject())) return;
    // Taken off the stack before saving, so the IsOpen test above stops a repeated press. The
    // panel is switched off without its slide, as the screen is about to change.
    PanelStack::Close(gameObject());
    gameObject()->SetActive(false);
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
    if (CanvasInGame::isHome) {
        if (Exit::SaveHomeAndGoToMap) Exit::SaveHomeAndGoToMap();
    } else if (Exit::SaveAndGoToMap) {
        Exit::SaveAndGoToMap();
    }
}

} // namespace talom::game
