#include "game/scene/RowStack.h"

namespace talom::app {

void RowStack::Update() {
    Arrange();
}

void RowStack::Arrange() {
    auto& t = transform();
    int n = 0;
    for (auto& child : gameObject()->children()) {
        if (child->IsDestroying() || !child->activeSelf()) continue;
        const float top = t.RectMax().y - n * (rowHeight + spacing);
        child->transform().localPosition = engine::Vec3(engine::Vec2{0, top - rowHeight / 2});
        ++n;
    }
    const float height = n == 0 ? 0 : n * rowHeight + (n - 1) * spacing;
    // Keep the top edge where it is while the height follows the rows.
    const float oldTop = t.localPosition.y + t.RectMax().y;
    t.sizeDelta.y = height;
    t.localPosition.y = oldTop - t.RectMax().y;
}

} // namespace talom::app
