/*
 * Plays the strike effect whenever the overlay is enabled: an optional shake and a randomly picked
 * hurt sound, until Disable hides it.
 */
#include "game/encounter/Clawed.h"

#include "engine/platform/Random.h"
#include "game/screens/GameManager.h"
#include "game/settings/SettingsManager.h"

namespace talom::game {

void Clawed::OnEnable() {
    if (GameManager::Instance && SettingsManager::ScreenShakeOn())
        GameManager::Instance->Shake(gameObject(), 100, 3, 0.5f);
    // With no clips there is nothing to pick from, so the overlay stays silent.
    if (hurt && !hurtSFX.empty()) {
        hurt->clip = hurtSFX[engine::Random::Range(0, static_cast<int>(hurtSFX.size()))];
        hurt->volume = 1;
        hurt->Play();
    }
}

void Clawed::Disable() {
    gameObject()->SetActive(false);
}

} // namespace talom::game
