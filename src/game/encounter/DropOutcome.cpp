/*
 * Works out what a held card would do to a board card, leaving both as they are. Predict turns
 * away pairs that cannot interact, then hands zombies to OnZombie and searchable cards to
 * OnContainer. The DropOutcome they fill in is self-contained, so PreviewText can word it later
 * without the cards.
 */
#include "game/encounter/DropOutcome.h"

#include "game/data/SOSearchable.h"
#include "game/data/SOToolBox.h"
#include "game/data/SOWeaponMelee.h"
#include "game/data/SOWeaponRange.h"
#include "game/data/SOZombie.h"
#include "game/encounter/CardBoard.h"

#include <algorithm>

namespace talom::game {

namespace {

DropOutcome Refused(std::string reason) {
    DropOutcome out;
    out.reason = std::move(reason);
    return out;
}

DropOutcome OnZombie(const CardBoard& zombie, const CardPtr& held) {
    DropOutcome out;
    out.kind = DropOutcome::Kind::Hit;
    if (held->Is<SOWeaponMelee>()) {
        out.damage = std::static_pointer_cast<SOWeaponMelee>(held)->damage;
    } else if (held->Is<SOWeaponRange>()) {
        // Armour is asked about for ranged weapons only; melee damage counts in full against any
        // zombie.
        out.bounces = std::static_pointer_cast<SOZombie>(zombie.GetData())->IsArmoredZombie();
        out.damage = out.bounces ? 0 : std::static_pointer_cast<SOWeaponRange>(held)->damage;
    } else {
        return Refused("Not a weapon");
    }
    // A zombie with 5 HP hit for 8 would end at -3, is held at 0 and so counts as a kill.
    out.hpAfter = std::clamp(zombie.HP() - out.damage, 0, 99);
    out.kills = out.hpAfter == 0;
    return out;
}

DropOutcome OnContainer(const CardBoard& container, const CardPtr& held) {
    if (!held->Is<SOToolBox>()) return Refused("Tap it to search");
    auto data = std::static_pointer_cast<SOSearchable>(container.GetData());
    if (!data->isLockable) return Refused("Not locked");
    if (data->GetLockState() == SOSearchable::LockState::Unlocked) return Refused("Already unlocked");
    DropOutcome out;
    out.kind = DropOutcome::Kind::Unlock;
    return out;
}

} // namespace

DropOutcome DropOutcome::Predict(const CardBoard* target, const CardPtr& held) {
    // The null test on target has to come first, since the tests after it dereference it.
    if (!target || !target->IsFaceUp() || !target->GetData() || !held) return Refused("");
    const CardPtr& card = target->GetData();
    if (card->Is<SOZombie>()) return OnZombie(*target, held);
    if (card->Is<SOSearchable>()) return OnContainer(*target, held);
    return Refused("No effect");
}

std::string DropOutcome::PreviewText() const {
    switch (kind) {
    case Kind::Hit:
        if (bounces) return "Armour stops bullets";
        if (kills) return "KILL";
        // The HP before the hit is rebuilt from the result: 4 left after 3 damage reads 7 to 4.
        // Kills have returned by now, so the clamp at 0 cannot distort the sum.
        return "HP " + std::to_string(hpAfter + damage) + " \u2192 " + std::to_string(hpAfter);
    case Kind::Unlock:
        return "Unlock";
    case Kind::Refused:
        break;
    }
    return reason;
}

} // namespace talom::game
