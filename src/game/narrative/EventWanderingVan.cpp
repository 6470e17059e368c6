/*
 * Each option shows its outcome; option 1 then opens the trader on closing, and option 2 deals
 * zombies.
 */
#include "game/narrative/EventWanderingVan.h"

#include "game/narrative/EventOutcomes.h"

namespace talom::game {

namespace {
using O = EventOutcomes;
}

void EventWanderingVan::Option1() {
    O::Show(a);
    O::OnClose([trader = dataTrader] { O::OpenTrader(trader); });
}

void EventWanderingVan::Option2() {
    O::Show(b);
    O::OnClose([] {
        // Roll leaves out its upper bound, so this makes 2, 3 or 4 copies of the id, one card
        // each.
        std::vector<std::string> zombies(O::Roll(2, 5), "Z-01");
        O::Deal(zombies);
    });
}

void EventWanderingVan::Option3() {
    O::Show(c);
}

void EventWanderingVan::Option4() {
    O::Show(d);
}

std::vector<std::pair<const char*, std::string*>> EventWanderingVan::Texts() {
    return {{"a", &a}, {"b", &b}, {"c", &c}, {"d", &d}};
}

} // namespace talom::game
