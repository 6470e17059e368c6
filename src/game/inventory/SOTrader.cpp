// How a trader fills its stock: different weapons and heals at random, each with a few
// units, then the syringe and the toolbox.
#include "game/data/SOTrader.h"

#include "engine/platform/Random.h"

#include <set>

namespace talom::game {

using engine::Random;

SOTrader::Stock& SOTrader::GetCards() {
    AddCard(melees);
    AddCard(ranges);
    AddCard(heals);
    AddMisc();
    return cards;
}

bool SOTrader::Exist(const Stock& stock, const std::string& id) {
    for (const auto& entry : stock)
        if (entry.first && entry.first->id == id) return true;
    return false;
}

template <class T> void SOTrader::AddCard(const std::vector<std::shared_ptr<T>>& list) {
    if (list.empty() || !list.front()) return;
    // The count follows the exact kind of the list's first card.
    int count = 0;
    if (list.front()->template Is<SOWeaponMelee>())
        count = maxMelee;
    else if (list.front()->template Is<SOWeaponRange>())
        count = maxRange;
    else if (list.front()->template Is<SOHeal>())
        count = maxHeals;
    // A list with fewer different cards than its count gives each of them once: the draw
    // below could never find another.
    std::set<std::string> ids;
    for (const auto& card : list)
        if (card && !Exist(cards, card->id)) ids.insert(card->id);
    int wanted = std::min(count, static_cast<int>(ids.size()));
    int added = 0;
    while (added < wanted) {
        const auto& card = list[Random::Range(0, static_cast<int>(list.size()))];
        if (!card || Exist(cards, card->id)) continue;
        cards.emplace_back(card->Clone(), Random::Range(2, 6));
        ++added;
    }
}

void SOTrader::AddMisc() {
    if (syringe) cards.emplace_back(syringe->Clone(), maxSyringe);
    if (toolbox) cards.emplace_back(toolbox->Clone(), maxToolBox);
}

} // namespace talom::game
