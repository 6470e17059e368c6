#pragma once
// A vertical scroll list: drag the content inside its viewport.
#include "engine/ui/PointerEvents.h"
#include "engine/core/Component.h"

namespace talom::engine {

class ScrollRect : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    // The object moved by scrolling, and the window it is seen through (with a RectMask).
    GameObject* content = nullptr;
    GameObject* viewport = nullptr;
    // 1 shows the top of the content, 0 the bottom.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

private:
    float ScrollRange() const;
    Vec2 lastPointer;
};

} // namespace talom::engine
