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
    // The desktop's Escape is the phone's back key: released, it closes the quit question if
    // that is up, else the topmost open panel, and asks to quit only when nothing is open.
    // A card held under the finger keeps the screen as it is.
    if (!Input::GetKeyUp(Key::Escape) || HandCards::cardDragging) return;
    auto* quit = canvasQuit ? canvasQuit->GetComponent<CanvasQuit>() : nullptr;
    if (quit && canvasQuit->activeSelf()) {
        quit->Toggle();
        return;
    }
    if (PanelStack::Back()) return;
    if (quit) quit->Toggle();
}

} // namespace talom::game
