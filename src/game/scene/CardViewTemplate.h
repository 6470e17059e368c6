#pragma once
// The card view every card on screen is made from (board, hand, trader).
#include "engine/core/GameObject.h"

namespace talom::game {

// Children, by index: 0 background, 1 face (with its outline), 2 border, 3 name panel
// (child 0 the name label), 4 board info (hit points, damage), 5 hand info (value, uses),
// 6 container badge, 7 toolbox marker, 8 the blobber's fuse, 9 impact, 10 the sound sources.
class CardViewTemplate {
public:
    // Card size in canvas units (5:7).
    static constexpr float WIDTH = 280;
    static constexpr float HEIGHT = 392;

    // The prefab: builds one card view under `parent`.
    static engine::GameObject* Build(engine::GameObject* parent);
};

} // namespace talom::game
