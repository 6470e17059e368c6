/*
 * Carries out the four choices of an event: each shows its text, and the first and third also
 * leave a post action, a card to deal and a hit of 10.
 */
#include "game/narrative/EventExplosion.h"

#include "game/narrative/EventOutcomes.h"

namespace talom::game {

namespace {
using O = EventOutcomes;
}

void EventExplosion::Option1() {
    O::Show(a);
    O::OnClose([] { O::Deal({"HL-09"}); });
}

void EventExplosion::Option2() {
    O::Show(b);
}

void EventExplosion::Option3() {
    O::Show(c);
    O::OnClose([] { O::Hit(10); });
}

void EventExplosion::Option4() {
    O::Show(d);
}

std::vector<std::pair<const char*, std::string*>> EventExplosion::Texts() {
    return {{"a", &a}, {"b", &b}, {"c", &c}, {"d", &d}};
}

} // namespace talom::game
