#pragma once
// The in-run menu bar: Exit, Discard, Journal and Backpack. An open panel dims all but
// its own button, so the player closes it with the button that opened it.
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/ui/Button.h"
#include "game/screens/MenuButton.h"

#include <vector>

namespace talom::game {

class Board;
class Exit;

class Menu : public engine::Component {
  public:
    static inline engine::Port<void(MenuButton)> DisableIconsExcept;
    static inline engine::Port<void(std::vector<MenuButton>)> EnableSpecificIcons;
    static inline engine::Port<void()> EnableIcons;

    Board* board = nullptr;
    game::Exit* exit = nullptr;
    // The four buttons; each one's first child holds its icon.
    std::vector<engine::Button*> buttons;

    void OnEnable() override;

    // The four buttons' actions.
    void Exit();
    void ToggleBackpack();
    void ToggleDiscard();
    void ToggleJournal();

  private:
    void _DisableIconsExcept(MenuButton menuButton);
    void _EnableIcons();
    void _EnableIcons(const std::vector<MenuButton>& menuButtons);
    engine::Routine DisableAtEndOfFrame(MenuButton menuButton);
    engine::Button* Find(MenuButton menuButton) const;
    static void ActivateButton(engine::Button* button, bool val);
};

} // namespace talom::game
