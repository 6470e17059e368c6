#include "engine/sdl/FrameDamage.h"

#include <algorithm>
#include <limits>

namespace talom::engine {

namespace {
// Past this share of the output, counting what the regions cost, a partial redraw saves
// little: the whole is drawn (one pass, no clipping). Measured on a shaking board: nine to
// thirteen regions covering two thirds of the output cost as much as drawing it whole.
constexpr double FULL_SHARE = 0.6;
// What one more region costs, in pixels drawn: a pass over the draw list, and the set-up of
// each graphic it meets drawn once more, clipped. Boxes closer than this are cheaper as one.
constexpr long REGION_COST = 4096;

// The pixels drawn more by drawing `a` and `b` as one box than as two (less than nothing when
// they overlap, as two boxes draw their overlap twice).
long Growth(const PixelBox& a, const PixelBox& b) {
    return a.Union(b).Area() - a.Area() - b.Area();
}
} // namespace

PixelBox PixelBox::Union(const PixelBox& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::Intersect(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

void FrameDamage::Begin(int w, int h) {
    PixelBox out{0, 0, w, h};
    if (out.x1 != output.x1 || out.y1 != output.y1) invalid = true;
    output = out;
    now.clear();
    regions.clear();
    full = false;
}

const PixelBox* FrameDamage::Unchanged(const void* id, std::uint64_t state) const {
    auto it = lastIndex.find(id);
    if (it == lastIndex.end()) return nullptr;
    const Record& r = last[it->second];
    return r.state == state && !r.provisional ? &r.box : nullptr;
}

void FrameDamage::Add(const void* id, std::uint64_t state, PixelBox box) {
    now.push_back({id, state, box, false});
}

void FrameDamage::MarkProvisional(std::size_t index) {
    if (index < last.size()) last[index].provisional = true;
}

void FrameDamage::Damage(PixelBox box) {
    box = box.Intersect(output);
    if (box.Empty()) return;
    // The box joins the region it grows least, as long as one box costs less than two; the
    // union may then be worth joining with another. Boxes apart stay apart, even overlapping
    // ones whose union would hold much more than both: their overlap is simply drawn twice.
    for (;;) {
        std::size_t best = regions.size();
        long least = REGION_COST;
        for (std::size_t i = 0; i < regions.size(); ++i)
            if (long g = Growth(regions[i], box); g <= least) least = g, best = i;
        if (best == regions.size()) break;
        box = box.Union(regions[best]);
        regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(best));
    }
    regions.push_back(box);
}

void FrameDamage::Merge() {
    while (regions.size() > MAX_REGIONS) {
        // Too many: the two whose union grows least become one.
        std::size_t bi = 0, bj = 1;
        long best = std::numeric_limits<long>::max();
        for (std::size_t i = 0; i < regions.size(); ++i)
            for (std::size_t j = i + 1; j < regions.size(); ++j)
                if (long g = Growth(regions[i], regions[j]); g < best) best = g, bi = i, bj = j;
        PixelBox u = regions[bi].Union(regions[bj]);
        regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(bj));
        regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(bi));
        Damage(u);
    }
}

const std::vector<PixelBox>& FrameDamage::Finish() {
    if (!invalid) {
        std::vector<bool> seen(last.size(), false);
        std::size_t latestKept = 0;
        bool anyKept = false;
        for (const Record& r : now) {
            auto it = lastIndex.find(r.id);
            if (it == lastIndex.end()) {
                Damage(r.box);
                continue;
            }
            const Record& before = last[it->second];
            seen[it->second] = true;
            if (before.state != r.state || before.provisional) {
                Damage(before.box);
                Damage(r.box);
            } else if (anyKept && it->second < latestKept) {
                // Drawn before something it used to be drawn after: where they overlap, the
                // order of the two shows.
                Damage(r.box);
            } else {
                latestKept = it->second;
                anyKept = true;
            }
        }
        for (std::size_t j = 0; j < last.size(); ++j)
            if (!seen[j]) Damage(last[j].box);
        Merge();
        long cost = 0;
        for (const PixelBox& b : regions)
            cost += b.Area() + REGION_COST;
        if (cost > FULL_SHARE * output.Area() || (wholeOnChange && !regions.empty())) invalid = true;
    }
    if (invalid) {
        regions.assign(1, output);
        full = true;
        invalid = false;
    }
    last.swap(now);
    lastIndex.clear();
    for (std::size_t i = 0; i < last.size(); ++i)
        lastIndex[last[i].id] = i;
    return regions;
}

} // namespace talom::engine
