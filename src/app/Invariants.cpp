#include "app/Invariants.h"

#include "engine/platform/Files.h"
#include "game/data/Persistence.h"

namespace talom::app {

namespace {
void Range(std::vector<std::string>& broken, const char* what, int value, int low, int high) {
    if (value < low || value > high)
        broken.push_back(std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(low) +
                         ".." + std::to_string(high));
}
} // namespace

int CampaignView::CardsHeld() const {
    int n = record ? static_cast<int>(record->deck.size() + record->storage.size()) : 0;
    for (const auto& [place, count] : shown) n += count;
    return n;
}

void Invariants::AddPlace(std::string name, int most, PlaceCounter counter) {
    places.push_back({std::move(name), most, std::move(counter)});
}

CampaignView Invariants::Look(const std::string& saveFile, engine::GameObject* root) const {
    CampaignView view;
    if (auto text = engine::Files::ReadAllText(saveFile)) {
        view.saveExists = true;
        view.record = game::Persistence::Deserialise(*text);
    } else {
        view.saveExists = engine::Files::Exists(saveFile);
    }
    for (const Place& place : places)
        if (auto count = place.counter(root)) view.shown.emplace_back(place.name, *count);
    return view;
}

std::vector<std::string> Invariants::Check(const CampaignView& now, const CampaignView* before) const {
    std::vector<std::string> broken;
    if (now.saveExists && !now.record) broken.push_back("the save file does not parse");
    if (before && before->saveExists && !now.saveExists) broken.push_back("the save file is gone");
    if (now.record) {
        const game::SaveData& r = *now.record;
        Range(broken, "hp", r.hp, 0, 20);
        Range(broken, "av", r.av, -1, 20);
        if (r.money < 0) broken.push_back("money " + std::to_string(r.money) + " is negative");
        Range(broken, "backpack cards", static_cast<int>(r.deck.size()), 0, kBackpackMost);
        Range(broken, "storage cards", static_cast<int>(r.storage.size()), 0, kStorageMost);
    }
    for (const auto& [name, count] : now.shown)
        for (const Place& place : places)
            if (place.name == name) Range(broken, (name + " cards").c_str(), count, 0, place.most);
    // After a death the next campaign starts with cards of its own.
    if (before && before->record && now.record && before->record->hp > 0) {
        const int allowed = lossRule ? lossRule(*before, now) : 0;
        const int lost = before->CardsHeld() - now.CardsHeld();
        if (lost > allowed)
            broken.push_back(std::to_string(lost) + " card(s) lost (held " + std::to_string(before->CardsHeld()) +
                             ", now " + std::to_string(now.CardsHeld()) + "; the rules allow " +
                             std::to_string(allowed) + ")");
    }
    return broken;
}

} // namespace talom::app
