/*
 * Tints the value label of a hand card by the kind of card shown, testing the kinds in turn so
 * that the first match decides.
 */
#include "game/encounter/HandInfo.h"

#include "game/data/SOHeal.h"
#include "game/data/SOSyringe.h"
#include "game/data/SOWeaponExplosive.h"
#include "game/data/SOWeaponMelee.h"
#include "game/data/SOWeaponRange.h"

namespace talom::game {

void HandInfo::SetValueColor(const CardPtr& data) {
    if (!value) return;
    // Having no card resets the label to white, so the previous card's colour does not linger.
    if (!data)
        value->color = engine::Colour::White();
    else if (data->Is<SOHeal>())
        value->color = healValue;
    else if (data->Is<SOSyringe>())
        value->color = syringeValue;
    else if (data->Is<SOWeaponMelee>() || data->Is<SOWeaponRange>() || data->Is<SOWeaponExplosive>())
        value->color = damageValue;
    else
        value->color = engine::Colour::White();
}

} // namespace talom::game
