/*
 * Carries out the four choices of an event: the first leaves emptying the hand as post action, two
 * only show text, and the last disables its own button.
 */
#include "game/narrative/EventFood.h"

#include "game/narrative/EventOutcomes.h"

namespace talom::game {

namespace {
using O = EventOutcomes;
}

void EventFood::Option1() {
    O::Show(a);
    O::OnClose([] { O::EmptyHand(); });
}

void EventFood::Option2() {
    O::Show(b);
}

void EventFood::Option3() {
    O::Show(c);
}

void EventFood::Option4() {
    O::DisableButton(3);
}

std::vector<std::pair<const char*, std::string*>> EventFood::Texts() {
    return {{"a", &a}, {"b", &b}, {"c", &c}};
}

} // namespace talom::game
