/*
 * Carries out the four choices of an event: the first shows text and leaves a card to deal, the
 * second only shows text, the last two disable their own buttons.
 */
#include "game/narrative/EventOfficer.h"

#include "game/narrative/EventOutcomes.h"

namespace talom::game {

namespace {
using O = EventOutcomes;
}

void EventOfficer::Option1() {
    O::Show(a);
    O::OnClose([] { O::Deal({"WR-01"}); });
}

void EventOfficer::Option2() {
    O::Show(b);
}

void EventOfficer::Option3() {
    O::DisableButton(2);
}

void EventOfficer::Option4() {
    O::DisableButton(3);
}

std::vector<std::pair<const char*, std::string*>> EventOfficer::Texts() {
    return {{"a", &a}, {"b", &b}};
}

} // namespace talom::game
