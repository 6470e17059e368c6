#pragma once
// Canvases order drawing and raycasts; canvas groups fade and block whole subtrees.
#include "engine/core/Component.h"

namespace talom::engine {

// A drawing layer. A canvas that overrides sorting draws its subtree at its own
// `sortingOrder`; otherwise it takes its parent canvas's. A canvas that does not receive
// raycasts is transparent to the pointer with all it holds (a held hand card must not hide
// the slot under it).
class Canvas : public Component {
  public:
    Canvas() { role = DrawRole::Canvas; }
    bool overrideSorting = false;
    int sortingOrder = 0;
    bool receivesRaycasts = true;
};

// Fades a subtree and decides whether it catches the pointer.
class CanvasGroup : public Component {
  public:
    CanvasGroup() { role = DrawRole::CanvasGroup; }
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
};

} // namespace talom::engine
