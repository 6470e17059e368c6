#pragma once
// For the leaderboard-player preview scene: opens the detail card of the first row as soon
// as a page has arrived.
#include "engine/core/Component.h"

namespace talom::game {
class Leaderboard;
}

namespace talom::app {

class PreviewFirstRow : public engine::Component {
  public:
    game::Leaderboard* leaderboard = nullptr;

    void Update() override;

  private:
    bool done = false;
};

} // namespace talom::app
