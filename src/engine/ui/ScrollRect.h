#pragma once
// A vertical scroll list: drag the content inside its viewport.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace talom::engine {

class ScrollRect : public Component,
                   public IPointerDownHandler,
                   public IDragHandler,
                   public IPointerUpHandler {
  public:
    // The object moved by scrolling, and the window it is seen through (with a RectMask).
    // The content is a child of the viewport; without a viewport this object is the window.
    // Dragging up moves the content up, within the content's height less the window's.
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
    GameObject* View() const;
    float ViewTop() const;
    float ContentTopOffset() const;
    void SetContentTopOffset(float offset);
    Vec2 lastPointer;
    Vec2 dragPress{-1e9f, -1e9f}; // the press position of the drag under way
};

} // namespace talom::engine
