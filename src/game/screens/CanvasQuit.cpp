/*
 * Confirms leaving the game: Toggle flips the panel's own active state, Yes records the quit
 * request, and No closes the open panel through Toggle.
 */
#include "game/screens/CanvasQuit.h"

#include "game/presentation/AudioManager.h"
#include "game/screens/Application.h"

namespace talom::game {

void CanvasQuit::Toggle() {
    gameObject()->SetActive(!gameObject()->activeSelf());
}

void CanvasQuit::Yes() {
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
    Application::Quit();
}

void CanvasQuit::No() {
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
    Toggle();
}

} // namespace talom::game
