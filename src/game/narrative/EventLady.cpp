/*
 * Carries out the four choices of an event: the first costs a SOHeal and otherwise disables its
 * button, the third leaves a card to deal, the others only show text.
 */
#include "game/narrative/EventLady.h"

#include "game/data/SOHeal.h"
#include "game/narrative/EventOutcomes.h"

namespace talom::game {

namespace {
using O = EventOutcomes;
}

void EventLady::Option1() {
    if (!O::Has<SOHeal>()) {
        O::DisableButton(0);
        return;
    }
    O::GiveUp<SOHeal>();
    O::Show(a);
}

void EventLady::Option2() {
    O::Show(b);
}

void EventLady::Option3() {
    O::Show(c);
    O::OnClose([] { O::Deal({"Z-04"}); });
}

void EventLady::Option4() {
    O::Show(d);
}

std::vector<std::pair<const char*, std::string*>> EventLady::Texts() {
    return {{"a", &a}, {"b", &b}, {"c", &c}, {"d", &d}};
}

} // namespace talom::game
