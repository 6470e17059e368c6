/*
 * Each option shows its outcome text; option 1 also leaves two cards to be dealt on closing and
 * option 2 one, while options 3 and 4 have no further effect.
 */
#include "game/narrative/EventShed.h"

#include "game/narrative/EventOutcomes.h"

namespace talom::game {

namespace {
using O = EventOutcomes;
}

void EventShed::Option1() {
    O::Show(a);
    O::OnClose([] { O::Deal({"WM-06", "WM-10"}); });
}

void EventShed::Option2() {
    O::Show(b);
    O::OnClose([] { O::Deal({"Z-01"}); });
}

void EventShed::Option3() {
    O::Show(c);
}

void EventShed::Option4() {
    O::Show(d);
}

std::vector<std::pair<const char*, std::string*>> EventShed::Texts() {
    return {{"a", &a}, {"b", &b}, {"c", &c}, {"d", &d}};
}

} // namespace talom::game
