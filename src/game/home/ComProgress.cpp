#include "game/home/ComProgress.h"

#include "game/data/Database.h"
#include "game/screens/GameManager.h"

#include <array>
#include <string>

namespace talom::game {

void ComProgress::PreDialogue() {
    DialoguePtr source = dialogue.lock();
    if (!source || !Database::Instance) return;
    curDialogue = std::make_shared<SODialogue>(*source);
    // The filled copy is shown with no actions and keeps no behaviour: holding this one
    // would tie the two together for good.
    curDialogue->action.reset();
    const SaveData& save = Database::Instance->GetSaveData();
    const std::array<std::string, 2> texts{
        "You survived for " + std::to_string(save.day) + " days so far.",
        "You have eliminated a total of " + std::to_string(save.zombiesKilled) + " zombies.",
    };
    std::size_t next = 0;
    for (std::string& line : curDialogue->dialogues)
        if (line == PLACEHOLDER && next < texts.size()) line = texts[next++];
    if (GameManager::Instance) GameManager::Instance->ShowDialogue(curDialogue, nullptr, nullptr);
}

} // namespace talom::game
