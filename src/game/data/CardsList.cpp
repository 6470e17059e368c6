/*
 * Finds a card definition by its id: the prefix chooses one list, which is then searched from the
 * front, so a card filed in a list that its prefix does not name is not found.
 */
#include "game/data/CardsList.h"

namespace talom::game {

namespace {

// The first definition of `list` whose id is exactly `id`.
template <class T> CardPtr FindIn(const std::vector<std::shared_ptr<T>>& list, const std::string& id) {
    for (const auto& card : list)
        if (card && card->id == id) return card;
    return nullptr;
}

} // namespace

CardPtr CardsList::GetCard(const std::string& id) const {
    // "WM-3" gives "WM"; an id without "-" is taken whole, so "SYR" alone still finds the syringe.
    const std::string prefix = id.substr(0, id.find('-'));
    if (prefix == "Z") return FindIn(zombies, id);
    if (prefix == "WM") return FindIn(melees, id);
    if (prefix == "WR") return FindIn(ranges, id);
    if (prefix == "WE") return FindIn(explosives, id);
    if (prefix == "HL") return FindIn(heals, id);
    if (prefix == "S") return FindIn(searchables, id);
    if (prefix == "SYR") return syringe;
    if (prefix == "TOOL") return toolbox;
    if (prefix == "MNY") return money;
    return nullptr;
}

} // namespace talom::game
