#pragma once
// The visible graphics of the scene in drawing order: by canvas sorting order, then by
// hierarchy order. Raycasts walk the same list backwards, so what is drawn on top is hit first.
#include "engine/core/Math.h"

#include <vector>

namespace talom::engine {

class GameObject;
class Graphic;

struct DrawItem {
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    int sequence = 0;        // hierarchy order
    float alpha = 1;         // product of the canvas groups above
    bool raycastable = true; // false under a canvas that receives no raycasts or a non-blocking group
};

class DrawList {
public:
    // Every enabled graphic of active objects under `root`, sorted for drawing.
    static std::vector<DrawItem> Build(GameObject* root);
};

} // namespace talom::engine
