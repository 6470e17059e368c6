#pragma once
// The visible graphics of the scene in drawing order: by canvas sorting order, then by
// hierarchy order. Raycasts follow the same order backwards, so what is drawn on top is hit first.
#include "engine/core/Math.h"

#include <vector>

namespace talom::engine {

class GameObject;
class Graphic;

struct DrawItem {
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    int sequence = 0;           // hierarchy order
    float alpha = 1;            // product of the canvas groups above
    bool raycastable = true;    // false under a canvas that receives no raycasts or a non-blocking group
    Affine world;               // the graphic's local-to-canvas transform
    GameObject* mask = nullptr; // the nearest RectMask at or above the graphic (clips it), or null
};

class DrawList {
  public:
    // Every enabled graphic of active objects under `root`, sorted for drawing.
    static std::vector<DrawItem> Build(GameObject* root);
    // The same into `out` (cleared first), so a renderer can keep one buffer for every frame.
    static void Build(GameObject* root, std::vector<DrawItem>& out);
    // The topmost raycast target at a canvas point (inside every mask above it), or null.
    // Walks the tree once without building the list.
    static GameObject* Raycast(GameObject* root, Vec2 point);
    // True when `point` lies inside every RectMask from `mask` up to the root.
    static bool InsideMasks(const GameObject* mask, Vec2 point);
};

} // namespace talom::engine
