/*
 * Flattens a tree of objects into a list of graphics in drawing order, and finds the object under
 * a point. Both jobs share one walk that carries sorting order, alpha, raycast permission,
 * transform and mask from parent to child, so they agree on order and placement. Building collects
 * the visits and sorts them by order; raycasting tests each visit and keeps the topmost hit
 * without building a list.
 */
#include "engine/ui/DrawList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Outline.h"

#include <algorithm>

namespace talom::engine {

namespace {

// What the walk carries down the tree.
struct WalkState {
    int sortingOrder = 0;
    float alpha = 1;
    bool raycastable = true;
    Affine world;
    GameObject* mask = nullptr;
};

// Scale applies first, then rotation, then translation; the short form gives the same matrix for a
// zero rotation.
Affine LocalOf(const RectTransform& r) {
    if (r.localRotation == 0) // most objects: no trigonometry
        return {r.localScale.x, 0, 0, r.localScale.y, r.localPosition.x, r.localPosition.y};
    return Affine::Translate(r.localPosition.xy()) * Affine::Rotate(r.localRotation) *
           Affine::Scale({r.localScale.x, r.localScale.y});
}

// True when the canvas point lies in the rectangle drawn with `world`.
bool Covers(const RectTransform& r, const Affine& world, Vec2 point) {
    Vec2 lo = r.RectMin(), hi = r.RectMax();
    if (world.b == 0 && world.c == 0) { // not rotated: compare in canvas space
        if (world.a == 0 || world.d == 0) return false;
        // A negative scale swaps the edges, hence the min and max below: with no offset, a scale
        // of -1 turns 0..10 into 0..-10.
        float x0 = world.tx + world.a * lo.x, x1 = world.tx + world.a * hi.x;
        float y0 = world.ty + world.d * lo.y, y1 = world.ty + world.d * hi.y;
        return point.x >= std::min(x0, x1) && point.x <= std::max(x0, x1) && point.y >= std::min(y0, y1) &&
               point.y <= std::max(y0, y1);
    }
    if (std::fabs(world.a * world.d - world.b * world.c) < 1e-12f) return false; // scaled to nothing
    Vec2 p = world.Inverse().Apply(point);
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

// Visits every enabled graphic of the active tree in hierarchy order with its state.
template <class Visit> void Walk(GameObject* o, WalkState st, int& seq, Visit& visit) {
    // An inactive or dying object hides its whole subtree, as the walk goes no deeper.
    if (!o->activeSelf() || o->IsDestroying()) return;
    st.world = st.world * LocalOf(o->transform());
    const auto& comps = o->components();
    // Graphics wait for a second pass, so a canvas, group or mask on the same object affects them
    // wherever it stands among the components.
    bool hasGraphic = false;
    for (auto& c : comps) {
        if (!c->enabled()) continue;
        switch (c->drawRole()) {
        case DrawRole::Canvas: {
            auto* canvas = static_cast<Canvas*>(c.get());
            if (canvas->overrideSorting) st.sortingOrder = canvas->sortingOrder;
            // Once cleared, this is not set again further down, so a child canvas cannot win the
            // pointer back.
            if (!canvas->receivesRaycasts) st.raycastable = false;
            break;
        }
        case DrawRole::CanvasGroup: {
            auto* group = static_cast<CanvasGroup*>(c.get());
            // Nested groups multiply: 0.5 inside 0.5 draws at 0.25.
            st.alpha *= group->alpha;
            if (!group->blocksRaycasts) st.raycastable = false;
            break;
        }
        case DrawRole::RectMask:
            st.mask = o;
            break;
        case DrawRole::Graphic:
            hasGraphic = true;
            break;
        case DrawRole::None:
            break;
        }
    }
    if (hasGraphic)
        for (auto& c : comps)
            if (c->drawRole() == DrawRole::Graphic && c->enabled())
                visit(static_cast<Graphic*>(c.get()), st, seq++);
    // The state is passed by value, so siblings do not see each other's changes.
    for (auto& ch : o->children())
        Walk(ch.get(), st, seq, visit);
}

// Stable sort by sorting order. A frame has a handful of distinct orders (the board, a
// held card, a popup), so items are counted per order and placed in one pass.
void SortBySortingOrder(std::vector<DrawItem>& items) {
    auto bySortingOrder = [](const DrawItem& a, const DrawItem& b) {
        return a.sortingOrder < b.sortingOrder;
    };
    if (std::is_sorted(items.begin(), items.end(), bySortingOrder)) return;
    constexpr std::size_t MAX_ORDERS = 16;
    int orders[MAX_ORDERS];
    std::size_t counts[MAX_ORDERS] = {};
    std::size_t distinct = 0;
    for (const DrawItem& it : items) {
        std::size_t k = 0;
        while (k < distinct && orders[k] != it.sortingOrder)
            ++k;
        if (k == distinct) {
            if (distinct == MAX_ORDERS) {
                std::stable_sort(items.begin(), items.end(), bySortingOrder);
                return;
            }
            orders[distinct++] = it.sortingOrder;
        }
        ++counts[k];
    }
    // Where each order's run starts once the orders are ranked.
    std::size_t start[MAX_ORDERS];
    // With orders 0, 10, 5 counted 3, 2, 4 times, the runs start at 0, 7 and 3.
    for (std::size_t k = 0; k < distinct; ++k) {
        std::size_t before = 0;
        for (std::size_t m = 0; m < distinct; ++m)
            if (orders[m] < orders[k]) before += counts[m];
        start[k] = before;
    }
    // Kept between calls to reuse its memory; the swap below leaves the caller's old buffer here
    // for next time.
    static thread_local std::vector<DrawItem> scratch;
    scratch.resize(items.size());
    for (const DrawItem& it : items) {
        std::size_t k = 0;
        while (orders[k] != it.sortingOrder)
            ++k;
        // Moving the start on after each item keeps items of equal order in walk sequence.
        scratch[start[k]++] = it;
    }
    items.swap(scratch);
}

} // namespace

std::vector<DrawItem> DrawList::Build(GameObject* root) {
    std::vector<DrawItem> out;
    Build(root, out);
    return out;
}

void DrawList::Build(GameObject* root, std::vector<DrawItem>& out) {
    out.clear();
    int seq = 0;
    auto collect = [&out](Graphic* g, const WalkState& st, int sequence) {
        out.push_back({g, st.sortingOrder, sequence, st.alpha, st.raycastable, st.world, st.mask});
    };
    if (root) Walk(root, WalkState{}, seq, collect);
    SortBySortingOrder(out);
}

GameObject* DrawList::Raycast(GameObject* root, Vec2 point) {
    // The hit drawn last wins: the highest sorting order, then the latest in the hierarchy.
    GameObject* best = nullptr;
    int bestOrder = 0;
    auto test = [&](Graphic* g, const WalkState& st, int) {
        if (!st.raycastable || !g->raycastTarget) return;
        // Equal orders pass, so a later graphic replaces an earlier one; the first hit is taken
        // whatever its order, even a negative one.
        if (best && st.sortingOrder < bestOrder) return;
        if (!Covers(g->transform(), st.world, point) || !InsideMasks(st.mask, point)) return;
        best = g->gameObject();
        bestOrder = st.sortingOrder;
    };
    int seq = 0;
    if (root) Walk(root, WalkState{}, seq, test);
    return best;
}

bool DrawList::InsideMasks(const GameObject* mask, Vec2 point) {
    // The walk hands over only the innermost mask, so the ones above it are found by climbing to
    // the root; without a mask the point passes.
    for (const GameObject* o = mask; o; o = o->parent()) {
        for (auto& c : o->components())
            if (c->drawRole() == DrawRole::RectMask && c->enabled() && !o->transform().Contains(point))
                return false;
    }
    return true;
}

} // namespace talom::engine
