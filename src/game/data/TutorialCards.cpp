/*
 * Builds the fixed card list of a tutorial wave from the database's catalogue. Waves with special
 * numbers clone a definition and change the clone, because writing to the shared definition would
 * alter that card for its other users. Without a database the list is empty.
 */
#include "game/data/TutorialCards.h"

#include "game/data/Database.h"

namespace talom::game {

namespace {

// A copy of the common zombie with the tutorial's numbers.
CardPtr Walker(const CardsList& cards, int hp, int minDamage, int maxDamage) {
    auto def = std::dynamic_pointer_cast<SOZombie>(cards.GetCard("Z-01"));
    if (!def) return nullptr;
    auto copy = def->CloneAs();
    // Equal bounds pin the hit points. Damage remains a range unless the caller passes equal
    // bounds, as wave 4 does with 4 and 4.
    copy->minHP = copy->maxHP = hp;
    copy->minDamage = minDamage;
    copy->maxDamage = maxDamage;
    return copy;
}

// A copy of the revolver with a short magazine, half full.
CardPtr Revolver(const CardsList& cards) {
    auto def = std::dynamic_pointer_cast<SOWeaponRange>(cards.GetCard("WR-01"));
    if (!def) return nullptr;
    auto copy = def->CloneAs();
    copy->ammo = 4;
    copy->currentAmmo = 2;
    return copy;
}

// The listed definitions, leaving out any the catalogue lacks.
CardList Cards(const CardsList& cards, std::initializer_list<const char*> ids) {
    CardList out;
    for (const char* id : ids)
        if (auto card = cards.GetCard(id)) out.push_back(card);
    return out;
}

} // namespace

CardList TutorialCards::GetWaveCards(int wave) const {
    if (!Database::Instance) return {};
    const CardsList& cards = Database::Instance->GetCardsList();
    CardList out;
    switch (wave) {
    case 1:
        return Cards(cards, {"WM-02"});
    case 2: {
        auto def = std::dynamic_pointer_cast<SOZombie>(cards.GetCard("Z-01"));
        out.push_back(def ? Walker(cards, 2, def->minDamage, 1) : nullptr);
        break;
    }
    case 3:
        return Cards(cards, {"WM-02", "WM-03"});
    case 4:
        out.push_back(Walker(cards, 3, 4, 4));
        break;
    case 5:
        return Cards(cards, {"HL-01"});
    case 6:
        out.push_back(Revolver(cards));
        break;
    case 7:
        out.push_back(Walker(cards, 8, 4, 4));
        break;
    case 9:
        return Cards(cards, {"WM-08", "WM-01", "WM-12", "WM-06"});
    // Wave 8 has no case of its own, so it gets no cards either.
    default:
        return {};
    }
    // The single-card waves push whatever their helper returned, so a missing definition leaves
    // one null entry. Dropping it gives the caller an empty list instead.
    if (!out.empty() && !out.front()) out.clear();
    return out;
}

} // namespace talom::game
