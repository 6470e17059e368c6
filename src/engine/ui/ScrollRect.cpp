#include "engine/ui/ScrollRect.h"

#include <algorithm>

namespace talom::engine {

// Scrolling keeps the content's top edge `offset` units above the viewport's top edge:
// 0 shows the top of the content, ScrollRange() its bottom. The content is a child of
// the viewport (or of this object when there is no viewport).

GameObject* ScrollRect::View() const {
    return viewport ? viewport : gameObject();
}

float ScrollRect::ViewTop() const {
    return View()->transform().RectMax().y;
}

float ScrollRect::ContentTopOffset() const {
    const RectTransform& c = content->transform();
    return c.localPosition.y + c.RectMax().y * c.localScale.y - ViewTop();
}

void ScrollRect::SetContentTopOffset(float offset) {
    RectTransform& c = content->transform();
    c.localPosition.y = ViewTop() + std::clamp(offset, 0.f, ScrollRange()) - c.RectMax().y * c.localScale.y;
}

float ScrollRect::ScrollRange() const {
    if (!content) return 0;
    float contentHeight = content->transform().sizeDelta.y * content->transform().localScale.y;
    return std::max(0.f, contentHeight - View()->transform().sizeDelta.y);
}

float ScrollRect::verticalNormalizedPosition() const {
    float range = ScrollRange();
    if (!content || range <= 0) return 1;
    return std::clamp(1 - ContentTopOffset() / range, 0.f, 1.f);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    if (!content) return;
    SetContentTopOffset((1 - std::clamp(v, 0.f, 1.f)) * ScrollRange());
}

void ScrollRect::OnPointerDown(const PointerEventData& e) {
    lastPointer = e.position;
    dragPress = e.pressPosition;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!content) return;
    // A drag that began on a button in the list never sent us its down.
    if (!(e.pressPosition == dragPress)) {
        dragPress = e.pressPosition;
        lastPointer = e.pressPosition;
    }
    float dy = e.position.y - lastPointer.y;
    lastPointer = e.position;
    SetContentTopOffset(ContentTopOffset() + dy);
}

void ScrollRect::OnPointerUp(const PointerEventData&) {}

} // namespace talom::engine
