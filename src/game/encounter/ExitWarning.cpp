#include "game/encounter/ExitWarning.h"

#include "game/encounter/Exit.h"
#include "game/presentation/AudioManager.h"
#include "game/screens/CanvasInGame.h"
#include "game/screens/GameManager.h"

namespace talom::game {

void ExitWarning::Awake() { anim = GetComponent<engine::Animator>(); }

void ExitWarning::Toggle() {
    if (!gameObject()->activeSelf()) {
        if (GameManager::isBoardObstructed) return;
        gameObject()->SetActive(true);
        GameManager::isBoardObstructed = true;
        if (AudioManager::Instance) AudioManager::Instance->PlayUISlide();
        return;
    }
    if (anim && anim->currentState() == "SlideOut" && anim->IsPlaying()) return;
    if (anim) anim->Play("SlideOut");
    else Disable();
    GameManager::isBoardObstructed = false;
}

void ExitWarning::Disable() { gameObject()->SetActive(false); }

void ExitWarning::Cancel() {
    Toggle();
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void ExitWarning::Proceed() {
    GameManager::isBoardObstructed = false;
    gameObject()->SetActive(false);
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
    if (CanvasInGame::isHome) {
        if (Exit::SaveHomeAndGoToMap) Exit::SaveHomeAndGoToMap();
    } else if (Exit::SaveAndGoToMap) {
        Exit::SaveAndGoToMap();
    }
}

} // namespace talom::game
