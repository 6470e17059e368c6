/*
 * Turns live card lists into the campaign record's text lists and writes that record out. Both
 * forms of Save update the record in memory first and hand the whole object to Persistence last,
 * so the new values stay in memory whatever the write result says.
 */
#include "game/data/SaveData.h"

#include "game/data/Persistence.h"
#include "game/data/SOWeaponMelee.h"
#include "game/data/SOWeaponRange.h"

namespace talom::game {

std::string SaveData::CardCountString(const SOCard& card) {
    int count = 1;
    if (card.Is<SOWeaponMelee>())
        count = static_cast<const SOWeaponMelee&>(card).currentDurability;
    else if (card.Is<SOWeaponRange>())
        count = static_cast<const SOWeaponRange&>(card).currentAmmo;
    return card.id + ":" + std::to_string(count);
}

void SaveData::SaveCardsSource(const CardList& cards, CardsSource cardsSource) {
    auto& target = cardsSource == CardsSource::Backpack ? deck : storage;
    // The list is rebuilt, not merged: an empty card list empties the saved one, and null entries
    // are skipped.
    target.clear();
    for (const auto& card : cards)
        if (card) target.push_back(CardCountString(*card));
}

engine::WriteResult SaveData::Save(const CardList& backpackCards, CardsSource cardsSource, int newMapLevel) {
    mapLevel = newMapLevel;
    SaveCardsSource(backpackCards, cardsSource);
    return Persistence::Save(*this);
}

engine::WriteResult SaveData::Save(const CardList& backpackCards, const CardList& storageCards) {
    SaveCardsSource(backpackCards, CardsSource::Backpack);
    SaveCardsSource(storageCards, CardsSource::Storage);
    return Persistence::Save(*this);
}

} // namespace talom::game
