#include "engine/ui/DrawList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace talom::engine {

namespace {
struct WalkState {
    int sortingOrder = 0;
    float alpha = 1;
    bool raycastable = true;
};

void Walk(GameObject* o, WalkState st, std::vector<DrawItem>& out, int& seq) {
    if (!o->activeSelf() || o->IsDestroying()) return;
    for (auto& c : o->components()) {
        if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->enabled()) {
            if (canvas->overrideSorting) st.sortingOrder = canvas->sortingOrder;
            if (!canvas->receivesRaycasts) st.raycastable = false;
        } else if (auto* group = dynamic_cast<CanvasGroup*>(c.get()); group && group->enabled()) {
            st.alpha *= group->alpha;
            if (!group->blocksRaycasts) st.raycastable = false;
        }
    }
    for (auto& c : o->components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled())
            out.push_back({g, st.sortingOrder, seq++, st.alpha, st.raycastable});
    }
    for (auto& ch : o->children()) Walk(ch.get(), st, out, seq);
}
} // namespace

std::vector<DrawItem> DrawList::Build(GameObject* root) {
    std::vector<DrawItem> out;
    out.reserve(256);
    int seq = 0;
    if (root) Walk(root, {}, out, seq);
    std::stable_sort(out.begin(), out.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.sortingOrder < b.sortingOrder; });
    return out;
}

} // namespace talom::engine
