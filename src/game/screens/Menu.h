#pragma once
// The menu bar's ports as the panels reach them. The menu fills them in.
#include "engine/core/Static.h"
#include "game/screens/MenuButton.h"

#include <vector>

namespace talom::game {

class Menu {
public:
    // Dims every button but one (at the end of the frame).
    static inline engine::Port<void(MenuButton)> DisableIconsExcept;
    static inline engine::Port<void(std::vector<MenuButton>)> EnableSpecificIcons;
    // Restores every button at once.
    static inline engine::Port<void()> EnableIcons;
};

} // namespace talom::game
