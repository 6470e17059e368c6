/*
 * Carries out the four choices of an event, where the second costs a SOHeal: without one it
 * disables its button and shows nothing. The first and last leave three cards each to deal as the
 * panel's post action.
 */
#include "game/narrative/EventDog.h"

#include "game/data/SOHeal.h"
#include "game/narrative/EventOutcomes.h"

namespace talom::game {

namespace {
using O = EventOutcomes;
}

void EventDog::Option1() {
    O::Show(a);
    O::OnClose([] { O::Deal({"WM-01", "HL-08", "HL-06"}); });
}

void EventDog::Option2() {
    if (!O::Has<SOHeal>()) {
        O::DisableButton(1);
        return;
    }
    O::GiveUp<SOHeal>();
    O::Show(b);
}

void EventDog::Option3() {
    O::Show(c);
}

void EventDog::Option4() {
    O::Show(d);
    O::OnClose([] { O::Deal({"Z-01", "Z-01", "Z-01"}); });
}

std::vector<std::pair<const char*, std::string*>> EventDog::Texts() {
    return {{"a", &a}, {"b", &b}, {"c", &c}, {"d", &d}};
}

} // namespace talom::game
