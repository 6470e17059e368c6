/*
 * Brings up the authored content and the campaign record together, then answers lookups on them.
 * Awake loads and checks the content, installs it, hooks the campaign fit into Persistence and
 * only then reads the record, because the fit needs the maps. SetContent copies the catalogue,
 * maps and dialogues into the public members, and the lookups read those copies, not `content`.
 */
#include "game/data/Database.h"

#include "engine/platform/Log.h"
#include "game/data/Persistence.h"

#include <algorithm>

namespace talom::game {

void Database::Awake() {
    Instance.Claim(this);
    Content loaded;
    std::vector<ContentError> errors;
    std::optional<AssetNames> assets;
    if (!spriteList.empty() || !soundList.empty()) assets = AssetNames::Load(spriteList, soundList, errors);
    // Faults of the asset lists come first, then those of the content, so one refusal reports
    // both.
    auto more = Content::LoadAndCheck(contentRoot, loaded, assets ? &*assets : nullptr);
    errors.insert(errors.end(), more.begin(), more.end());
    if (!errors.empty()) {
        std::string message = "the game content in " + contentRoot + " has faults:";
        for (const auto& e : errors)
            message += "\n  " + e.ToString();
        throw ContentFault(message);
    }
    SetContent(std::move(loaded));
    // Every record read from now on (also the reloads of the name entry and the restart)
    // is fitted to this content's campaign.
    Persistence::fitToContent = [this](SaveData& data) { return FitSaveToContent(data); };
    saveData = Persistence::GetSaveData();
}

std::vector<std::string> Database::FitSaveToContent(SaveData& record) const {
    std::vector<std::string> fixes;
    // Clamps one field in place and notes a change: with three maps, mapIdx 7 gives "mapIdx 7
    // became 2".
    auto fix = [&](const char* key, int& field, int low, int high) {
        const int was = field;
        field = std::clamp(field, low, high);
        if (field == was) return;
        fixes.push_back(std::string(key) + " " + std::to_string(was) + " became " + std::to_string(field));
        engine::Log::Warning("save: \"" + std::string(key) +
                             "\" named no place of the campaign: " + fixes.back());
    };
    // Without maps the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (maps.empty()) return fixes;
    // The nearest map there is, and on it a level from the first pin to "every pin cleared".
    fix("mapIdx", record.mapIdx, 0, static_cast<int>(maps.size()) - 1);
    // mapIdx is in range by now, so the index is valid; a map of 5 pins allows levels 1 to 6.
    if (const MapPtr& map = maps[record.mapIdx])
        fix("mapLevel", record.mapLevel, 1, static_cast<int>(map->pins.size()) + 1);
    return fixes;
}

void Database::OnDestroy() {
    // The hook captured `this`, so it must go before the object does.
    Persistence::fitToContent = nullptr;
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
