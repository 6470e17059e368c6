/*
 * Tracks a press flag through the pointer handlers and turns it, with the interactable state, into
 * a tint on the target graphic. Clicks reach the listeners only while the button and the canvas
 * groups on it and above it allow interaction. The tint is worked out again on each update, since
 * a group can change without telling the button.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace talom::engine {

void Button::SetInteractable(bool value) {
    if (interactableFlag == value) return;
    interactableFlag = value;
    // Dropping the press here keeps the button from looking pressed when it is enabled again.
    if (!value) pressedState = false;
    ApplyTint();
}

bool Button::IsInteractable() const {
    if (!interactableFlag) return false;
    for (const GameObject* o = gameObject(); o; o = o->parent())
        for (auto& c : o->components())
            if (c->drawRole() == DrawRole::CanvasGroup && c->enabled() &&
                !static_cast<const CanvasGroup*>(c.get())->interactable)
                return false;
    return true;
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Button::Update() {
    ApplyTint(false);
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressedState = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    pressedState = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    // Checked again here, as the button may have been disabled since the press.
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerEnter(const PointerEventData&) {
    // Back over the button while still holding it: it looks pressed again.
    EventSystem* events = Engine::Current() ? Engine::Current()->eventSystem() : nullptr;
    if (events && events->pressed() == gameObject() && IsInteractable()) {
        pressedState = true;
        ApplyTint();
    }
}

void Button::OnPointerExit(const PointerEventData&) {
    pressedState = false;
    ApplyTint();
}

void Button::ApplyTint(bool findTarget) {
    if (!targetGraphic && findTarget) targetGraphic = GetComponent<Graphic>();
    // The handle is made anew only when the pointer changes; otherwise the raw pointer is compared
    // but not followed.
    if (targetGraphic != targetSeen) {
        targetSeen = targetGraphic;
        targetHandle = targetGraphic;
    }
    Graphic* g = targetHandle.get(); // null once the graphic is gone
    if (!g) return;
    if (!IsInteractable())
        g->tint = disabledColor;
    else if (pressedState)
        g->tint = pressedColor;
    else
        g->tint = normalColor;
}

} // namespace talom::engine
