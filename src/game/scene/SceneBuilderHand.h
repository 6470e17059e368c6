#pragma once
// The in-run screen's hand, drop areas, backpack, money, header, menu, search overlay and
// journal, built in code. The scene builder calls these on the objects it has laid out.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

#include <functional>
#include <string>
#include <vector>

namespace talom::game {

class Board;
class CardSlot;
class Exit;
class GameManager;
struct GameManagerParts;
class SlotPanel;

class SceneBuilderHand {
  public:
    // The location's name, the wave counter and the money, on the header's labels
    // "AreaName", "AreaWave" and "Money".
    static void BuildHeaderInfo(engine::GameObject* header, GameManagerParts& parts);
    // The drop target over one board slot; it also passes taps on to the slot.
    static void BuildBoardTarget(engine::GameObject* target, CardSlot* slot);
    // The menu bar's four buttons ("Exit", "Discard", "Journal", "Backpack", each with its
    // icon as first child) bound to the menu.
    static void BuildMenu(engine::GameObject* bar, const std::vector<engine::Button*>& buttons, Board* board,
                          Exit* exit);
    // The hand on its node, with the children "CardsArea" (the fan's centre) and "DrawArea".
    static void BuildHand(engine::GameObject* hand, GameManagerParts& parts);
    // The use, discard and sell areas, the backpack (given to the hand on "HandCards"), the
    // search overlay and the journal; `gm` is what their buttons call.
    static void BuildPanels(engine::GameObject* screen, GameManager* gm, GameManagerParts& parts);
    // The in-run screen's own component (board or home, the header, the board targets).
    static void BuildCanvasInGame(engine::GameObject* screen, const GameManagerParts& parts, Board* board);

    // What sets one slot panel apart from another (the backpack, home storage).
    struct SlotPanelLook {
        // The root's name; its drop target is named this plus "Target".
        std::string name;
        std::string title;
        std::string hint;
        // The slots are named this plus their index: that is how a slot knows its panel.
        std::string slotName;
        // The picture of an empty slot.
        std::string emptyIcon;
        int slotCount = 0;
    };
    // A built slot panel: its root (hidden), its component and its drop target (hidden).
    struct BuiltSlotPanel {
        engine::GameObject* root = nullptr;
        SlotPanel* panel = nullptr;
        engine::GameObject* target = nullptr;
    };
    // A slot panel over the board band: the window with its title, item count, hint and
    // scrolling two-column slots, the slide in and out, the close button and the drop target
    // that lights the window while a card is held over it. `addPanel` puts the panel's own
    // component on the root; `onClose` is the close button's action.
    static BuiltSlotPanel BuildSlotPanel(engine::GameObject* screen, const SlotPanelLook& look,
                                         const std::function<SlotPanel*(engine::GameObject*)>& addPanel,
                                         std::function<void()> onClose);
};

} // namespace talom::game
