#include "game/data/Database.h"

#include "engine/platform/Log.h"
#include "game/data/Persistence.h"

namespace talom::game {

void Database::Awake() {
    Instance.Claim(this);
    Content loaded;
    std::vector<ContentError> errors;
    std::optional<AssetNames> assets;
    if (!spriteList.empty() || !soundList.empty()) assets = AssetNames::Load(spriteList, soundList, errors);
    auto more = Content::LoadAndCheck(contentRoot, loaded, assets ? &*assets : nullptr);
    errors.insert(errors.end(), more.begin(), more.end());
    if (!errors.empty()) {
        std::string message = "the game content in " + contentRoot + " has faults:";
        for (const auto& e : errors)
            message += "\n  " + e.ToString();
        throw ContentFault(message);
    }
    SetContent(std::move(loaded));
    saveData = Persistence::GetSaveData();
}

void Database::OnDestroy() {
    Instance.Release(this);
}

void Database::SetContent(Content loaded) {
    content = std::move(loaded);
    cardsList = content.cardsList;
    maps = content.maps;
    dialogues = content.dialogues;
}

CardList Database::LoadDeck(CardsSource cardsSource) const {
    return Content::LoadDeck(cardsList,
                             cardsSource == CardsSource::Backpack ? saveData.deck : saveData.storage);
}

MapPtr Database::GetCurrentMap() const {
    if (saveData.mapIdx < 0 || saveData.mapIdx >= static_cast<int>(maps.size())) return nullptr;
    return maps[saveData.mapIdx];
}

DialoguePtr Database::GetDialogue(const std::string& id) const {
    for (const auto& d : dialogues)
        if (d && d->id == id) return d;
    return nullptr;
}

std::vector<std::string> Database::CheckContent(const std::string& root) {
    Content loaded;
    std::vector<std::string> lines;
    for (const auto& e : Content::LoadAndCheck(root, loaded))
        lines.push_back(e.ToString());
    return lines;
}

} // namespace talom::game
