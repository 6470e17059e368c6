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
// - click only when the pointer is released over that same object (the click goes to the
//   first click handler from the target up, even when a parent took the down);
// - drags go to the first drag handler from the target up; when that is another object
//   than the pressed one (a button in a scroll list) and the pointer has moved
//   `dragThreshold` units, the pressed object gets its up at once, never a click, and
//   the drag handler holds the press from then on;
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
    // Lets go of the press under way: the pressed object gets its up now and no click
    // follows the release (something else took the tap).
    void CancelPress();

    GameObject* hovered() const;
    GameObject* pressed() const;

    // How far (canvas units) the pointer moves before a scroll list takes a press over.
    float dragThreshold = 20;

  private:
    void UpdateHover(GameObject* root, Vec2 point);
    void MaybeHandOverToDrag(Vec2 point);
    std::vector<Handle<GameObject>> hoverChain; // the hovered object and its parents
    Handle<GameObject> press;
    Handle<GameObject> drag;        // the drag handler of this press
    Handle<GameObject> clickTarget; // the click handler under the down
    bool dragTookOver = false;      // the drag handler took the press from the pressed object
    Vec2 pressPosition;
    bool pressing = false;
};

} // namespace talom::engine
