#include "game/narrative/EventThreeMen.h"

#include "game/data/SOWeaponMelee.h"
#include "game/data/SOWeaponRange.h"
#include "game/narrative/EventOutcomes.h"

namespace talom::game {

namespace {
using O = EventOutcomes;
}

void EventThreeMen::Option1() {
    if (!O::Has<SOWeaponMelee>()) {
        O::DisableButton(0);
        return;
    }
    // The weapon is kept. The hit of 5 kills at 5 hit points or less, which a2 tells.
    O::Show(a + (O::Hp() <= 5 ? a2 : a1));
    O::OnClose([] {
        O::Hit(5);
        O::Deal({"WM-01", "WM-10"});
    });
}

void EventThreeMen::Option2() {
    if (!O::Has<SOWeaponRange>()) {
        O::DisableButton(1);
        return;
    }
    O::Show(b);
    O::OnClose([] { O::Deal({"WM-01", "WM-10", "WM-05"}); });
}

void EventThreeMen::Option3() {
    // The flight works 30 times in 100; otherwise the hit of 10 kills at 10 hit points or less.
    if (O::Roll(1, 101) <= 30) {
        O::Show(c + c1);
        return;
    }
    O::Show(c + c2 + (O::Hp() > 10 ? c4 : c3));
    O::OnClose([] { O::Hit(10); });
}

void EventThreeMen::Option4() {
    O::Show(d);
    O::OnClose([] { O::EmptyHand(); });
}

std::vector<std::pair<const char*, std::string*>> EventThreeMen::Texts() {
    return {{"a", &a},   {"a1", &a1}, {"a2", &a2}, {"b", &b},   {"c", &c},
            {"c1", &c1}, {"c2", &c2}, {"c3", &c3}, {"c4", &c4}, {"d", &d}};
}

} // namespace talom::game
