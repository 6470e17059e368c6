#pragma once
// Turns raw pointer events into down, up, click, enter, exit and drag on scene objects.
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

namespace talom::engine {

class GameObject;

// The rules:
// - down goes to the topmost raycast target under the pointer (bubbling up to the first
//   object with a down or click handler);
// - up goes to the object that got the down, wherever the pointer is then;
// - click only when the pointer is released over that same object;
// - enter and exit follow the topmost target every frame, also while the pointer is held;
//   entering a child also enters its parents; exits go to what is left.
class EventSystem {
public:
    // Applies this frame's raw events to Input and dispatches them.
    void ProcessFrame(const std::vector<InputEvent>& events, GameObject* root);
    // The topmost raycast target at a canvas point, or null.
    static GameObject* Raycast(GameObject* root, Vec2 point);
    // Forgets the hover and press state (when the scene changes).
    void Reset();

    GameObject* hovered() const;
    GameObject* pressed() const;

private:
    void UpdateHover(GameObject* root, Vec2 point);
    std::vector<Handle<GameObject>> hoverChain; // the hovered object and its parents
    Handle<GameObject> press;
    Vec2 pressPosition;
    bool pressing = false;
};

} // namespace talom::engine
