#pragma once
// The in-run screen: a location's board or home, the hand, the header and the menu.
#include "engine/core/Component.h"
#include "engine/core/Static.h"

namespace talom::game {

class AreaInfo;
class Board;
class Home;

class CanvasInGame : public engine::Component {
  public:
    // The screen shows home instead of a location.
    static inline bool isHome = false;

    AreaInfo* areaInfo = nullptr;
    // The layer of the board's drop targets.
    engine::GameObject* boardTargeter = nullptr;
    Board* board = nullptr;
    Home* home = nullptr;

    // Shows the board or the home view (exactly one of them).
    void ShowHome(bool val);
    void OnEnable() override;
    void OnDisable() override;

  private:
    static inline const bool registered = (engine::StaticRegistry::Register([] { isHome = false; }), true);
};

} // namespace talom::game
