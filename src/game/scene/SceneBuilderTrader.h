#pragma once
// The trader panel, the event manager and the event panel, built in code. The scene
// builder calls this once the in-run screen's own panels are laid out.
#include "engine/core/GameObject.h"
#include "game/narrative/SOEvent.h"

#include <vector>

namespace talom::game {

class EventPanel;
struct GameManagerParts;
class Trader;

class SceneBuilderTrader {
  public:
    // The trader panel over the board band and the event panel over the whole screen, on
    // the in-run screen; the event manager among the singletons (or on the screen when
    // there are none), with the content's events.
    static void BuildPanels(engine::GameObject* screen, GameManagerParts& parts,
                            std::vector<EventPtr> events);

    // The trader's stock grid: nine slots of three rows.
    static constexpr int SLOTS = 9;

  private:
    static Trader* BuildTrader(engine::GameObject* screen, GameManagerParts& parts);
    static EventPanel* BuildEventPanel(engine::GameObject* screen);
    static void BuildEventManager(EventPanel* panel, std::vector<EventPtr> events);
};

} // namespace talom::game
