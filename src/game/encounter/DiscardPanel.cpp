/*
 * Adds the return of the menu icons to how a drop panel ends.
 */
#include "game/encounter/DiscardPanel.h"

#include "game/screens/Menu.h"

namespace talom::game {

void DiscardPanel::Disable() {
    if (Menu::EnableIcons) Menu::EnableIcons();
    DropPanel::Disable();
}

} // namespace talom::game
