#pragma once
// The catalogue: every card definition of the game, found by identifier.
#include "game/data/SOHeal.h"
#include "game/data/SOMoney.h"
#include "game/data/SOSearchable.h"
#include "game/data/SOSyringe.h"
#include "game/data/SOToolBox.h"
#include "game/data/SOWeaponExplosive.h"
#include "game/data/SOWeaponMelee.h"
#include "game/data/SOWeaponRange.h"
#include "game/data/SOZombie.h"

namespace talom::game {

// The card catalogue. There is exactly one syringe, one toolbox and one money card;
// traders are not in it.
class CardsList {
  public:
    std::vector<std::shared_ptr<SOZombie>> zombies;
    std::vector<std::shared_ptr<SOWeaponMelee>> melees;
    std::vector<std::shared_ptr<SOWeaponRange>> ranges;
    std::vector<std::shared_ptr<SOWeaponExplosive>> explosives;
    std::vector<std::shared_ptr<SOHeal>> heals;
    std::vector<std::shared_ptr<SOSearchable>> searchables;
    std::shared_ptr<SOSyringe> syringe;
    std::shared_ptr<SOToolBox> toolbox;
    std::shared_ptr<SOMoney> money;

    // The shared definition of `id` (not a copy), or none. The prefix before the first
    // "-" picks the list; "SYR", "TOOL" and "MNY" give their one card whatever follows.
    CardPtr GetCard(const std::string& id) const;
};

} // namespace talom::game
