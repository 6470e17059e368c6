// The run coordinator's part in the campaign screens: the dialogue player and the back key.
#include "engine/core/Input.h"
#include "game/narrative/CanvasDialogue.h"
#include "game/screens/CanvasQuit.h"
#include "game/screens/GameManager.h"

namespace talom::game {

using namespace engine;

void GameManager::ShowDialogue(DialoguePtr dialogue, std::function<void()> onPreDialogue,
                               std::function<void()> onPostDialogue) {
    auto* panel = canvasDialogue ? canvasDialogue->GetComponent<CanvasDialogue>() : nullptr;
    if (panel) panel->SetDialogue(dialogue, std::move(onPreDialogue), std::move(onPostDialogue));
}

void GameManager::Update() {
    // The desktop's Escape is the phone's back key: released, it toggles the quit panel.
    if (!Input::GetKeyUp(Key::Escape) || !canvasQuit) return;
    if (auto* quit = canvasQuit->GetComponent<CanvasQuit>()) quit->Toggle();
}

} // namespace talom::game
