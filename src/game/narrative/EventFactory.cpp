/*
 * Maps behaviour names to functions that create them, so content can pick a class by text. Make
 * looks the name up in a table built on first use and calls the maker found there. Names keeps a
 * separate list of the same names, so a new behaviour must be entered in both.
 */
#include "game/narrative/EventFactory.h"

#include "game/narrative/EventBox.h"
#include "game/narrative/EventDog.h"
#include "game/narrative/EventExplosion.h"
#include "game/narrative/EventFood.h"
#include "game/narrative/EventLady.h"
#include "game/narrative/EventLimpingMan.h"
#include "game/narrative/EventMilitaryCase.h"
#include "game/narrative/EventOfficer.h"
#include "game/narrative/EventShed.h"
#include "game/narrative/EventThreeMen.h"
#include "game/narrative/EventWanderingVan.h"

#include <functional>
#include <map>

namespace talom::game {

namespace {

using Maker = std::function<std::shared_ptr<IEvent>()>;

// T must derive from IEvent and be constructible without arguments, or the table does not compile.
template <class T> Maker MakerOf() {
    return [] { return std::make_shared<T>(); };
}

const std::map<std::string, Maker>& Makers() {
    // Local and static, so it is built on the first call and is ready even for a caller that runs
    // during start-up.
    static const std::map<std::string, Maker> makers = {
        {"EventBox", MakerOf<EventBox>()},
        {"EventDog", MakerOf<EventDog>()},
        {"EventExplosion", MakerOf<EventExplosion>()},
        {"EventFood", MakerOf<EventFood>()},
        {"EventLady", MakerOf<EventLady>()},
        {"EventLimpingMan", MakerOf<EventLimpingMan>()},
        {"EventMilitaryCase", MakerOf<EventMilitaryCase>()},
        {"EventOfficer", MakerOf<EventOfficer>()},
        {"EventShed", MakerOf<EventShed>()},
        {"EventThreeMen", MakerOf<EventThreeMen>()},
        {"EventWanderingVan", MakerOf<EventWanderingVan>()},
    };
    return makers;
}

} // namespace

std::shared_ptr<IEvent> EventFactory::Make(const std::string& behaviour) {
    auto it = Makers().find(behaviour);
    // Runs the maker on each call, so two events with the same behaviour do not share their texts.
    return it == Makers().end() ? nullptr : it->second();
}

const std::vector<std::string>& EventFactory::Names() {
    static const std::vector<std::string> names = {"EventBox",          "EventDog",         "EventExplosion",
                                                   "EventFood",         "EventLady",        "EventLimpingMan",
                                                   "EventMilitaryCase", "EventOfficer",     "EventShed",
                                                   "EventThreeMen",     "EventWanderingVan"};
    return names;
}

} // namespace talom::game
