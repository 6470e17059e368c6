#pragma once
// The menu bar's buttons; the button objects carry these names.
#include <string>

namespace talom::game {

enum class MenuButton { Exit = 0, Discard = 1, Journal = 2, Backpack = 3, None = 4 };

// The object name of a menu button ("" for None).
inline std::string MenuButtonName(MenuButton b) {
    switch (b) {
    case MenuButton::Exit:
        return "Exit";
    case MenuButton::Discard:
        return "Discard";
    case MenuButton::Journal:
        return "Journal";
    case MenuButton::Backpack:
        return "Backpack";
    case MenuButton::None:
        break;
    }
    return "";
}

} // namespace talom::game
