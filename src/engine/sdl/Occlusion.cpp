/*
 * Tracks which tiles of a region are hidden by opaque shapes, and finds the opaque rectangle
 * inside a picture. Begin lays a tile grid over the region and must come first; Cover then marks
 * hidden tiles and Open returns the rest as rectangles. Marks are only added until the next Begin,
 * so the answer of Open depends on which covers came before it. All rounding goes towards leaving
 * a tile open, which costs drawing but loses no pixels.
 */
#include "engine/sdl/Occlusion.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace talom::engine {

OpaqueShape OpaqueShape::Of(const Affine& m, Vec2 lo, Vec2 hi) {
    // Subtracting the transformed origin takes the translation out, leaving the two edges as plain
    // vectors.
    Vec2 o = m.Apply(lo);
    return {o, m.Apply({hi.x, lo.y}) - o, m.Apply({lo.x, hi.y}) - o};
}

namespace {
// The largest rectangle of cells for which `set(x, y)` holds in a grid of w x h. Row by row, how
// many set cells stand in each column down to this row; the widest rectangle under that
// skyline is found with a stack of rising columns.
template <typename Set> SDL_Rect Largest(int w, int h, Set set) {
    SDL_Rect best{0, 0, 0, 0};
    std::vector<int> height(static_cast<std::size_t>(std::max(0, w)), 0), rising;
    rising.reserve(height.size() + 1);
    long bestArea = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            height[x] = set(x, y) ? height[x] + 1 : 0;
        rising.clear();
        // One step past the last column acts as a column of height 0, which empties the stack. For
        // heights 2, 1, 2 the single columns give area 2, and this last step finds the full width
        // at height 1: area 3.
        for (int x = 0; x <= w; ++x) {
            const int tall = x < w ? height[x] : 0;
            while (!rising.empty() && height[rising.back()] >= tall) {
                const int top = height[rising.back()];
                rising.pop_back();
                // Columns between the one now on top of the stack and x are all at least `top`
                // high, because lower ones would still be on the stack; so the rectangle reaches
                // back to just after it.
                const int left = rising.empty() ? 0 : rising.back() + 1;
                const long area = static_cast<long>(top) * (x - left);
                // Row y is the bottom of the rectangle, hence its top at y - top + 1. A tie keeps
                // the rectangle found first.
                if (area > bestArea) bestArea = area, best = {left, y - top + 1, x - left, top};
            }
            rising.push_back(x);
        }
    }
    return best;
}
} // namespace

SDL_Rect LargestRectangle(const std::vector<unsigned char>& cells, int w, int h) {
    return Largest(w, h, [&](int x, int y) { return cells[static_cast<std::size_t>(y) * w + x] != 0; });
}

SDL_Rect OpaqueInterior(SDL_Surface* s) {
    // A colour key makes some pixels transparent without any alpha value showing it, so such a
    // picture counts as having no opaque part.
    if (!s || s->w <= 0 || s->h <= 0 || SDL_HasColorKey(s)) return {0, 0, 0, 0};
    // With neither an alpha mask nor a palette no pixel can carry transparency, and the scan is
    // spared.
    if (!s->format->Amask && !s->format->palette) return {0, 0, s->w, s->h};
    SDL_Surface* argb = s;
    // Four-byte pixels with alpha in the top byte are read in place, whatever the order of their
    // colours. Others, palettes included, go through a converted copy that is freed below.
    if (s->format->BytesPerPixel != 4 || s->format->Amask != 0xFF000000u) {
        argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) return {0, 0, 0, 0};
    }
    SDL_LockSurface(argb);
    const SDL_Rect best = Largest(argb->w, argb->h, [argb](int x, int y) {
        auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        return (row[x] >> 24) == 0xFF;
    });
    SDL_UnlockSurface(argb);
    if (argb != s) SDL_FreeSurface(argb);
    return best;
}

void Occlusion::Begin(const PixelBox& r) {
    region = r;
    // Rounded up, so a region 40 pixels wide gets 3 columns, the last one 8 pixels wide.
    cols = r.Empty() ? 0 : (r.x1 - r.x0 + TILE - 1) / TILE;
    rows = r.Empty() ? 0 : (r.y1 - r.y0 + TILE - 1) / TILE;
    covered.assign(static_cast<std::size_t>(cols) * rows, 0);
}

bool Occlusion::TilesOver(const PixelBox& box, int& c0, int& r0, int& c1, int& r1) const {
    PixelBox b = box.Intersect(region);
    if (b.Empty()) return false;
    // Boxes are half-open: the last pixel is x1 - 1. A box from 16 to 32 in a region starting at 0
    // gives c0 = 1 and c1 = 2, one column and not two.
    c0 = (b.x0 - region.x0) / TILE, c1 = (b.x1 - 1 - region.x0) / TILE + 1;
    r0 = (b.y0 - region.y0) / TILE, r1 = (b.y1 - 1 - region.y0) / TILE + 1;
    return true;
}

PixelBox Occlusion::TileBox(int col, int row) const {
    PixelBox t{region.x0 + col * TILE, region.y0 + row * TILE, 0, 0};
    // The last column and row are cut at the region's edge, so no rectangle built from tiles
    // reaches outside it.
    t.x1 = std::min(t.x0 + TILE, region.x1);
    t.y1 = std::min(t.y0 + TILE, region.y1);
    return t;
}

void Occlusion::Open(const PixelBox& box, std::vector<PixelBox>& out) const {
    out.clear();
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    if (!TilesOver(box, c0, r0, c1, r1)) return;
    // The rectangles that reach down to the row above: a run of the same span extends one.
    std::vector<std::size_t> above, here;
    for (int row = r0; row < r1; ++row) {
        here.clear();
        const unsigned char* tiles = covered.data() + static_cast<std::ptrdiff_t>(row) * cols;
        for (int col = c0; col < c1;) {
            if (tiles[col]) {
                ++col;
                continue;
            }
            int end = col;
            while (end < c1 && !tiles[end])
                ++end;
            // The run is made of whole tiles, so it may reach past `box`, though not past the
            // region.
            PixelBox run = TileBox(col, row);
            run.x1 = TileBox(end - 1, row).x1;
            // Only a run with exactly the same left and right edges continues a rectangle. If
            // column 1 of 4 is covered in two rows, the result is two rectangles two rows high
            // instead of four. Indices are kept because `out` may move its elements as it grows.
            auto same = std::find_if(above.begin(), above.end(), [&](std::size_t i) {
                return out[i].x0 == run.x0 && out[i].x1 == run.x1;
            });
            if (same != above.end()) {
                out[*same].y1 = run.y1;
                here.push_back(*same);
            } else {
                here.push_back(out.size());
                out.push_back(run);
            }
            col = end;
        }
        std::swap(above, here);
    }
}

void Occlusion::Cover(const OpaqueShape& shape, const PixelBox& within) {
    const Vec2 a = shape.along, b = shape.across;
    const float cross = a.x * b.y - a.y * b.x;
    // The cross product is the shape's area in pixels; one flattened to almost nothing hides
    // nothing and would make the divisions below blow up.
    if (std::fabs(cross) < 1) return;
    // How far in from each pair of edges, in the shape's own coordinates, SAFETY pixels are.
    const float ms = SAFETY * std::hypot(b.x, b.y) / std::fabs(cross);
    // The distance between two opposite edges is the area divided by the length of those edges. An
    // upright shape of 100 x 50 has area 5000, so ms is 2 * 50 / 5000 = 0.02 (2 of 100 pixels) and
    // mt is 0.04 (2 of 50).
    const float mt = SAFETY * std::hypot(a.x, a.y) / std::fabs(cross);
    // Margins of half or more meet in the middle: a shape 4 pixels thick or less covers nothing.
    if (ms >= 0.5f || mt >= 0.5f) return;
    const Vec2 o = shape.origin;
    float x0 = o.x, x1 = o.x, y0 = o.y, y1 = o.y;
    for (Vec2 p : {o + a, o + b, o + a + b})
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    // Converting a float beyond the range of int is undefined, so far-off corners are pulled in
    // first.
    auto clampInt = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
    PixelBox bounds{clampInt(std::ceil(x0)), clampInt(std::ceil(y0)), clampInt(std::floor(x1)),
                    clampInt(std::floor(y1))};
    bounds = bounds.Intersect(within);
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    if (bounds.Empty() || !TilesOver(bounds, c0, r0, c1, r1)) return;
    auto inside = [&](float x, float y) {
        const float dx = x - o.x, dy = y - o.y;
        // Solves p = origin + s * along + t * across for s and t. Dividing by the signed cross
        // product keeps this right for mirrored shapes too.
        const float s = (dx * b.y - dy * b.x) / cross, t = (a.x * dy - a.y * dx) / cross;
        return s >= ms && s <= 1 - ms && t >= mt && t <= 1 - mt;
    };
    for (int row = r0; row < r1; ++row)
        for (int col = c0; col < c1; ++col) {
            unsigned char& tile = covered[static_cast<std::size_t>(row) * cols + col];
            if (tile) continue;
            const PixelBox t = TileBox(col, row);
            // The corner test knows nothing of `within`, so a tile reaching past it is turned away
            // here.
            if (t.x0 < bounds.x0 || t.y0 < bounds.y0 || t.x1 > bounds.x1 || t.y1 > bounds.y1) continue;
            // The shape is convex: its tile's corners inside, the whole tile is.
            const float tx0 = static_cast<float>(t.x0), ty0 = static_cast<float>(t.y0);
            const float tx1 = static_cast<float>(t.x1), ty1 = static_cast<float>(t.y1);
            if (inside(tx0, ty0) && inside(tx1, ty0) && inside(tx0, ty1) && inside(tx1, ty1)) tile = 1;
        }
}

void Occlusion::Cover(const PixelBox& box) {
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    if (!TilesOver(box, c0, r0, c1, r1)) return;
    for (int row = r0; row < r1; ++row)
        for (int col = c0; col < c1; ++col) {
            const PixelBox t = TileBox(col, row);
            // Each cover has to hold the whole tile by itself. With the region at 0, a box from 10
            // to 50 touches columns 0 to 3 but marks only 1 and 2. No SAFETY margin is taken off
            // here.
            if (t.x0 >= box.x0 && t.y0 >= box.y0 && t.x1 <= box.x1 && t.y1 <= box.y1)
                covered[static_cast<std::size_t>(row) * cols + col] = 1;
        }
}

} // namespace talom::engine
