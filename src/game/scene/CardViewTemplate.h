#pragma once
// The card view every card on screen is made from (board, hand, trader).
#include "engine/core/GameObject.h"

namespace talom::game {

// Children, by index: 0 background, 1 face (with its outline), 2 border, 3 name panel
// (child 0 the name label, child 1 the spine's), then by name: board info (hit points,
// damage), a money card's amount, hand info (value, uses), the container badge, the
// toolbox marker "ToolInfo", the blobber's fuse, the impact, the sound sources.
class CardViewTemplate {
  public:
    // Card size in canvas units (5:7).
    static constexpr float WIDTH = 280;
    static constexpr float HEIGHT = 392;
    // The spine label's box along the whole spine, and its place in the name panel, for a
    // card shown whole (the fan shows only the spine's upper part).
    static constexpr engine::Vec2 SPINE_FULL{350, 60};
    static constexpr engine::Vec2 SPINE_FULL_AT{-110, 154};

    // The prefab: builds one card view under `parent`.
    static engine::GameObject* Build(engine::GameObject* parent);
};

} // namespace talom::game
