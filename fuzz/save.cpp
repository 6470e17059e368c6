// libFuzzer target for the save reader.
#include "engine/platform/Log.h"
#include "game/data/Content.h"
#include "game/data/Persistence.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace talom::game;

namespace {

// A catalogue with one card of every kind, so that the loader takes every path.
const CardsList& Catalogue() {
    // Built on the first call and reused for every later input; the loads below only get it as a
    // const reference.
    static const CardsList list = [] {
        CardsList l;
        auto melee = std::make_shared<SOWeaponMelee>();
        melee->id = "WM-08";
        melee->durability = melee->currentDurability = 3;
        l.melees.push_back(melee);
        auto gun = std::make_shared<SOWeaponRange>();
        gun->id = "WR-01";
        gun->ammo = gun->currentAmmo = 6;
        l.ranges.push_back(gun);
        auto heal = std::make_shared<SOHeal>();
        heal->id = "HL-01";
        l.heals.push_back(heal);
        l.syringe = std::make_shared<SOSyringe>();
        l.syringe->id = "SYR-01";
        l.toolbox = std::make_shared<SOToolBox>();
        l.toolbox->id = "TOOL-01";
        l.money = std::make_shared<SOMoney>();
        l.money->id = "MNY-01";
        return l;
    }();
    return list;
}

} // namespace

// Text that Deserialise refuses ends the run quietly. A record it accepts must survive a second
// round trip, and its two card lists must load against the catalogue.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    talom::engine::Log::toStderr = false;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto record = Persistence::Deserialise(text);
    if (!record) return 0;
    // What was read is written and read back to the same record.
    const std::string once = Persistence::Serialise(*record);
    // The two serialised texts are compared, not the input, which may be spelled differently and
    // still give the same record.
    auto again = Persistence::Deserialise(once);
    if (!again || Persistence::Serialise(*again) != once) std::abort();
    for (const auto* strings : {&record->deck, &record->storage}) {
        CardList cards = Content::LoadDeck(Catalogue(), *strings);
        // Loading may drop entries but must not add any: 5 saved strings may give 0 to 5 cards,
        // and none of them may be null.
        if (cards.size() > strings->size()) std::abort();
        for (const auto& card : cards)
            if (!card) std::abort();
    }
    return 0;
}
