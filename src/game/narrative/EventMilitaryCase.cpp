/*
 * Carries out the four choices of an event: the first costs a SOToolBox and otherwise disables its
 * button, the second is a matter of luck, the others only show text.
 */
#include "game/narrative/EventMilitaryCase.h"

#include "game/data/SOToolBox.h"
#include "game/narrative/EventOutcomes.h"

namespace talom::game {

namespace {
using O = EventOutcomes;
}

void EventMilitaryCase::Option1() {
    if (!O::Has<SOToolBox>()) {
        O::DisableButton(0);
        return;
    }
    O::GiveUp<SOToolBox>();
    O::Show(a);
    O::OnClose([] { O::Deal({"SYR-01", "SYR-01", "SYR-01"}); });
}

void EventMilitaryCase::Option2() {
    // The roll picks ending and cards together, so the text shown matches what is dealt.
    if (O::Roll(0, 100) < 50) {
        O::Show(b + b1);
        O::OnClose([] { O::Deal({"SYR-01"}); });
    } else {
        O::Show(b + b2);
        O::OnClose([] { O::Deal({"Z-01", "Z-01"}); });
    }
}

void EventMilitaryCase::Option3() {
    O::Show(c);
}

void EventMilitaryCase::Option4() {
    O::Show(d);
}

std::vector<std::pair<const char*, std::string*>> EventMilitaryCase::Texts() {
    return {{"a", &a}, {"b", &b}, {"b1", &b1}, {"b2", &b2}, {"c", &c}, {"d", &d}};
}

} // namespace talom::game
