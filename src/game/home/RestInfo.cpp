/*
 * Decides at each opening whether the bed can be used, from the save's allowRest flag, and closes
 * the panel by animation, or at once when it has none.
 */
#include "game/home/RestInfo.h"

#include "game/data/Database.h"
#include "game/presentation/AudioManager.h"

namespace talom::game {

void RestInfo::Awake() {
    if (!anim) anim = GetComponent<engine::Animator>();
}

void RestInfo::OnEnable() {
    // Without a database, rest stays disabled. DayPassed clears the flag as each night passes.
    bool allowRest = Database::Instance && Database::Instance->GetSaveData().allowRest;
    if (rest) rest->SetInteractable(allowRest);
    if (AudioManager::Instance) AudioManager::Instance->PlayUISlide();
}

void RestInfo::OnDisable() {
    // Decided afresh at the next opening.
    if (rest) rest->SetInteractable(true);
}

void RestInfo::Hide() {
    if (anim && anim->HasState("SlideOut"))
        anim->Play("SlideOut");
    else
        Disable();
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void RestInfo::Disable() {
    gameObject()->SetActive(false);
}

} // namespace talom::game
