/*
 * Gathers the faults of the events and the radio requests in one list, and returns the content
 * only when that list is empty.
 */
#include "game/scene/SceneContent.h"

#include "engine/platform/Log.h"
#include "game/data/Database.h"
#include "game/narrative/EventContent.h"

namespace talom::game {

SceneContent SceneContent::Load() {
    SceneContent out;
    if (!Database::Instance) return out;
    const std::string& root = Database::contentRoot;
    std::vector<ContentError> errors;
    out.events = EventContent::Load(root, Database::Instance->GetContent(), errors);
    std::vector<std::string> faults;
    // Event errors become text here, so they share the list that SOCom::Load adds to.
    for (const ContentError& e : errors)
        faults.push_back(e.ToString());
    out.coms = SOCom::Load(root, Database::Instance->dialogues, faults);
    if (faults.empty()) return out;
    std::string message = "the game content in " + root + " has faults:";
    for (const std::string& f : faults) {
        engine::Log::Error("content: " + f);
        message += "\n  " + f;
    }
    // Throwing after the loop lets one message carry both loaders' faults.
    throw ContentFault(message);
}

} // namespace talom::game
