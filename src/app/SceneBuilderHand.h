#pragma once
// The in-run screen's hand, drop areas, backpack, money, header, menu, search overlay and
// journal, built in code. The scene builder calls these on the objects it has laid out.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

#include <vector>

namespace talom::game {

class Board;
class CardSlot;
class Exit;
class GameManager;

class SceneBuilderHand {
  public:
    // The location's name, the wave counter and the money, on the header's labels
    // "AreaName", "AreaWave" and "Money".
    static void BuildHeaderInfo(engine::GameObject* header, GameManager* gm);
    // The drop target over one board slot; it also passes taps on to the slot.
    static void BuildBoardTarget(engine::GameObject* target, CardSlot* slot);
    // The menu bar's four buttons ("Exit", "Discard", "Journal", "Backpack", each with its
    // icon as first child) bound to the menu.
    static void BuildMenu(engine::GameObject* bar, const std::vector<engine::Button*>& buttons, Board* board,
                          Exit* exit);
    // The hand on its node, with the children "CardsArea" (the fan's centre) and "DrawArea".
    static void BuildHand(engine::GameObject* hand, GameManager* gm);
    // The use, discard and sell areas, the backpack, the search overlay and the journal.
    static void BuildPanels(engine::GameObject* screen, GameManager* gm);
    // The in-run screen's own component (board or home, the header, the board targets).
    static void BuildCanvasInGame(engine::GameObject* screen, GameManager* gm, Board* board);
};

} // namespace talom::game
