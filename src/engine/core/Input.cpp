/*
 * Turns queued raw events into the state the game polls. BeginFrame wipes the one-frame lists and
 * flags and hands out the waiting batch, then Apply folds in each event. That order matters,
 * because a later BeginFrame would erase what Apply recorded. Held keys, the held pointer and its
 * position carry over between frames.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace talom::engine {

namespace {
bool Has(const std::vector<Key>& v, Key k) {
    return std::find(v.begin(), v.end(), k) != v.end();
}
} // namespace

bool Input::GetKeyDown(Key k) {
    return Has(keysDown, k);
}
bool Input::GetKeyUp(Key k) {
    return Has(keysUp, k);
}
bool Input::GetKey(Key k) {
    return Has(keysHeld, k);
}

std::vector<InputEvent> Input::BeginFrame() {
    pointerUpThisFrame = pointerDownThisFrame = false;
    keysDown.clear();
    keysUp.clear();
    typed.clear();
    std::vector<InputEvent> events;
    // Swapping empties the queue, so events queued while this batch is applied wait for the next
    // frame.
    events.swap(queue);
    return events;
}

std::optional<bool> Input::TakeFocusChange() {
    std::optional<bool> focus;
    std::vector<InputEvent> rest;
    for (InputEvent& e : queue) {
        if (e.kind == InputEvent::Kind::FocusLost)
            focus = false;
        else if (e.kind == InputEvent::Kind::FocusGained)
            focus = true;
        else
            rest.push_back(std::move(e));
    }
    // The other events go back in their old order.
    queue.swap(rest);
    return focus;
}

void Input::Apply(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::Kind::PointerDown:
        position = e.position;
        pointerHeld = true;
        pointerDownThisFrame = true;
        break;
    case InputEvent::Kind::PointerMove:
        position = e.position;
        break;
    case InputEvent::Kind::PointerUp:
        position = e.position;
        pointerHeld = false;
        // A press and release in one batch leaves both frame flags true but pointerHeld false.
        pointerUpThisFrame = true;
        break;
    case InputEvent::Kind::KeyDown:
        keysDown.push_back(e.key);
        // A repeated KeyDown reports a new press, yet the key is listed as held once.
        if (!Has(keysHeld, e.key)) keysHeld.push_back(e.key);
        break;
    case InputEvent::Kind::KeyUp:
        keysUp.push_back(e.key);
        std::erase(keysHeld, e.key);
        break;
    case InputEvent::Kind::Text:
        typed += e.text;
        break;
    default:
        break;
    }
}

void Input::Reset() {
    queue.clear();
    pointerUpThisFrame = pointerDownThisFrame = pointerHeld = false;
    position = {};
    keysDown.clear();
    keysUp.clear();
    keysHeld.clear();
    typed.clear();
}

} // namespace talom::engine
