#pragma once
// Lays the rows of a list out top to bottom in the order they were made, and sizes the list
// to hold them (the leaderboard's rows arrive from a reply).
#include "engine/core/Component.h"

namespace talom::app {

class RowStack : public engine::Component {
  public:
    float rowHeight = 100;
    float spacing = 8;

    void Update() override;
    // Places the rows now (the builder calls it too, so the first frame is already in order).
    void Arrange();
};

} // namespace talom::app
