/*
 * Plays the frame's raw input events in order and turns them into handler calls on scene objects.
 * Down, move and up each refresh the hover chain first, so their target is what lies under the
 * pointer at that event. A down records who holds the press, who may be clicked and who drags, and
 * later moves and the release read those handles. This state is written before the handlers run,
 * so a handler that asks for the hovered or pressed object gets the new answer.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Component.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace talom::engine {

namespace {
// The first object from `o` upwards with an active, enabled component implementing H.
template <class H> GameObject* HandlerOf(GameObject* o) {
    for (; o; o = o->parent())
        for (auto& c : o->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

// Calls `fn` on every active, enabled component of `o` implementing H.
template <class H, class F> void Send(GameObject* o, F fn) {
    if (!o) return;
    // The targets are collected as handles before the first call, because a handler may change the
    // component list or destroy or disable a later target; the second loop checks each one again.
    std::vector<Handle<Component>> targets;
    for (auto& c : o->components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& t : targets)
        if (Component* c = t.get(); c && c->isActiveAndEnabled()) fn(dynamic_cast<H*>(c));
}
} // namespace

GameObject* EventSystem::Raycast(GameObject* root, Vec2 point) {
    return DrawList::Raycast(root, point);
}

GameObject* EventSystem::hovered() const {
    return hoverChain.empty() ? nullptr : hoverChain.front().get();
}
GameObject* EventSystem::pressed() const {
    return press.get();
}

// Drops the state silently: no exit or up is sent to the objects that were hovered or pressed.
void EventSystem::Reset() {
    hoverChain.clear();
    press = nullptr;
    drag = nullptr;
    clickTarget = nullptr;
    pressing = false;
    dragTookOver = false;
}

// The handles are emptied but `pressing` stays set until the release. Until then moves find no
// drag handler and the release finds neither a pressed object nor a click target, so only hover
// events still go out.
void EventSystem::CancelPress() {
    GameObject* pressedObject = press.get();
    press = nullptr;
    drag = nullptr;
    clickTarget = nullptr;
    dragTookOver = false;
    if (!pressedObject) return;
    PointerEventData e;
    e.position = Input::pointerPosition();
    e.pressPosition = pressPosition;
    e.pointerEnter = hovered();
    e.pointerPress = pressedObject;
    Send<IPointerUpHandler>(pressedObject, [&](auto* h) { h->OnPointerUp(e); });
}

void EventSystem::MaybeHandOverToDrag(Vec2 point) {
    GameObject* pressedObject = press.get();
    GameObject* dragObject = drag.get();
    // With the drag handler on the pressed object itself there is nothing to hand over, and a
    // later click stays possible however far the pointer moves.
    if (!dragObject || dragObject == pressedObject) return;
    // With a threshold of 20, a press at (0, 100) moved to (0, 115) stays with the button, and at
    // (0, 120) it changes hands.
    if (Vec2::Distance(point, pressPosition) < dragThreshold) return;
    // A drag that began on a button in a scroll list scrolls the list: the button lets go
    // (its up, and no click later) and the list holds the press from now on.
    dragTookOver = true;
    // The release sends its up to whatever `press` holds, so from here the drag handler gets that
    // up. It never got a down for this press and has to take the start from `pressPosition`.
    press = dragObject;
    PointerEventData e;
    e.position = point;
    e.pressPosition = pressPosition;
    e.pointerEnter = hovered();
    e.pointerPress = pressedObject;
    Send<IPointerUpHandler>(pressedObject, [&](auto* h) { h->OnPointerUp(e); });
}

void EventSystem::UpdateHover(GameObject* root, Vec2 point) {
    GameObject* target = Raycast(root, point);
    std::vector<GameObject*> newChain;
    // The chain runs from the target upwards and leaves out `root`, so a hit on `root` itself
    // counts as hovering nothing.
    for (GameObject* o = target; o && o != root; o = o->parent())
        newChain.push_back(o);
    std::vector<GameObject*> oldChain;
    for (auto& h : hoverChain)
        if (GameObject* o = h.get()) oldChain.push_back(o);
    if (newChain == oldChain) return;

    PointerEventData e;
    e.position = point;
    e.pointerEnter = target;
    e.pointerPress = press.get();
    auto contains = [](const std::vector<GameObject*>& v, GameObject* o) {
        return std::find(v.begin(), v.end(), o) != v.end();
    };
    // Exits go out before enters, exits from the child upwards and enters from the parent
    // downwards. Objects in both chains hear nothing: going from button A to button B in panel P
    // turns A, P into B, P, so A gets an exit, B an enter and P neither.
    hoverChain.clear();
    for (GameObject* o : newChain)
        hoverChain.emplace_back(o);
    for (GameObject* o : oldChain)
        if (!contains(newChain, o)) Send<IPointerExitHandler>(o, [&](auto* h) { h->OnPointerExit(e); });
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (!contains(oldChain, *it)) Send<IPointerEnterHandler>(*it, [&](auto* h) { h->OnPointerEnter(e); });
}

void EventSystem::ProcessFrame(const std::vector<InputEvent>& events, GameObject* root) {
    for (const InputEvent& ev : events) {
        // Input is updated before the dispatch, so handlers that read it see the state as of this
        // event.
        Input::Apply(ev);
        PointerEventData e;
        e.position = ev.position;
        e.pressPosition = pressPosition;
        switch (ev.kind) {
        case InputEvent::Kind::PointerDown: {
            UpdateHover(root, ev.position);
            GameObject* target = hovered();
            // A down handler further up wins over a nearer click handler. An object with only a
            // click handler still becomes the press holder; it gets no down call, but pressed()
            // reports it, which InputField relies on to keep its focus.
            GameObject* handler = HandlerOf<IPointerDownHandler>(target);
            if (!handler) handler = HandlerOf<IPointerClickHandler>(target);
            press = handler;
            clickTarget = HandlerOf<IPointerClickHandler>(target);
            drag = HandlerOf<IDragHandler>(target);
            dragTookOver = false;
            pressing = true;
            pressPosition = ev.position;
            // `e` was filled before this press stored its position, so it still carries the
            // previous one.
            e.pressPosition = ev.position;
            e.pointerEnter = target;
            e.pointerPress = handler;
            Send<IPointerDownHandler>(handler, [&](auto* h) { h->OnPointerDown(e); });
            break;
        }
        case InputEvent::Kind::PointerMove: {
            UpdateHover(root, ev.position);
            if (pressing) {
                if (!dragTookOver) MaybeHandOverToDrag(ev.position);
                e.pointerEnter = hovered();
                e.pointerPress = press.get();
                // Drag calls start with the first move of the press, before the threshold is
                // reached; the threshold only decides who holds the press.
                if (GameObject* d = drag.get()) Send<IDragHandler>(d, [&](auto* h) { h->OnDrag(e); });
            }
            break;
        }
        case InputEvent::Kind::PointerUp: {
            UpdateHover(root, ev.position);
            GameObject* pressedObject = press.get();
            e.pointerEnter = hovered();
            e.pointerPress = pressedObject;
            pressing = false;
            press = nullptr;
            drag = nullptr;
            Send<IPointerUpHandler>(pressedObject, [&](auto* h) { h->OnPointerUp(e); });
            // The click goes to the click handler found at the down (which may sit below the
            // object holding the press), when the pointer is released over it.
            GameObject* clickHandler = HandlerOf<IPointerClickHandler>(hovered());
            // Read after the up handlers have run, so one that calls CancelPress() or Reset() also
            // stops the click.
            GameObject* clicked = clickTarget.get();
            clickTarget = nullptr;
            if (clicked && clickHandler == clicked && !dragTookOver)
                Send<IPointerClickHandler>(clicked, [&](auto* h) { h->OnPointerClick(e); });
            break;
        }
        default:
            break;
        }
    }
    // Enter and exit follow the topmost target every frame, even when nothing moved
    // (a panel may have opened under a still pointer).
    if (Input::GetPointer() || !hoverChain.empty()) UpdateHover(root, Input::pointerPosition());
}

} // namespace talom::engine
