/*
 * Carries out the four choices of an event: the first shows its text and leaves three cards to
 * deal as the panel's post action, two only show text, and the last disables its own button.
 */
#include "game/narrative/EventBox.h"

#include "game/narrative/EventOutcomes.h"

namespace talom::game {

namespace {
using O = EventOutcomes;
}

void EventBox::Option1() {
    O::Show(a);
    O::OnClose([] { O::Deal({"HL-05", "HL-02", "HL-01"}); });
}

void EventBox::Option2() {
    O::Show(b);
}

void EventBox::Option3() {
    O::Show(c);
}

void EventBox::Option4() {
    O::DisableButton(3);
}

std::vector<std::pair<const char*, std::string*>> EventBox::Texts() {
    return {{"a", &a}, {"b", &b}, {"c", &c}};
}

} // namespace talom::game
