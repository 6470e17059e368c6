/*
 * Shows or hides the raid panel by flipping its object's active state; a click does the same.
 */
#include "game/screens/Raid.h"

#include "game/presentation/AudioManager.h"

namespace talom::game {

void Raid::Toggle() {
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
    gameObject()->SetActive(!gameObject()->activeSelf());
}

void Raid::OnPointerClick(const engine::PointerEventData&) {
    Toggle();
}

} // namespace talom::game
