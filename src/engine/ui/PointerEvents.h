#pragma once
// Pointer event data and the handler interfaces components implement to receive them.
#include "engine/core/Math.h"

namespace talom::engine {

class GameObject;

// What a pointer handler is told.
struct PointerEventData {
    Vec2 position;                      // where the pointer is now, in canvas units
    Vec2 pressPosition;                 // where it went down
    GameObject* pointerEnter = nullptr; // the topmost target under the pointer
    GameObject* pointerPress = nullptr; // the object that got the down
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
// Called every frame the pointer moves while this object holds the press.
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

} // namespace talom::engine
