#include "game/narrative/EventLimpingMan.h"

#include "game/narrative/EventOutcomes.h"

namespace talom::game {

namespace {
using O = EventOutcomes;
}

void EventLimpingMan::Option1() {
    O::Show(a);
    O::OnClose([] { O::Deal({"Z-01", "Z-01", "Z-01"}); });
}

void EventLimpingMan::Option2() {
    // The hit of 5 kills at 5 hit points or less, which b1 tells.
    O::Show(b + (O::Hp() <= 5 ? b1 : b2));
    O::OnClose([] {
        O::Hit(5);
        O::Deal({"WR-03"});
    });
}

void EventLimpingMan::Option3() {
    O::Show(c);
}

void EventLimpingMan::Option4() {
    O::Show(d);
}

std::vector<std::pair<const char*, std::string*>> EventLimpingMan::Texts() {
    return {{"a", &a}, {"b", &b}, {"b1", &b1}, {"b2", &b2}, {"c", &c}, {"d", &d}};
}

} // namespace talom::game
