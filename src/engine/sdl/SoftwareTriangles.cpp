#include "engine/sdl/SoftwareTriangles.h"

#include "engine/sdl/SoftwareBlit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace talom::engine::SoftwareTriangles {

namespace {
using SoftwarePixel::Put;
using SoftwarePixel::Tint;

// SDL's software renderer keeps triangle corners in fixed point with one fractional bit.
constexpr int FIXED_BITS = 1;

struct Point {
    int x, y;
};

std::int64_t Cross(Point a, Point b, int cx, int cy) {
    return static_cast<std::int64_t>(b.x - a.x) * (cy - a.y) -
           static_cast<std::int64_t>(b.y - a.y) * (cx - a.x);
}

// The top-left rule: pixels on an edge belong to the triangle only on its top or left side.
bool TopLeft(Point a, Point b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// The floor of a / b, for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return q * b > a ? q - 1 : q;
}

// One edge's function (times the triangle's orientation, less one where the top-left rule
// leaves the edge's own pixels out) at the current row's first pixel, and its steps: a pixel
// whose every edge is at 0 or more is drawn.
struct Edge {
    std::int64_t w, dx, dy;
};

Edge MakeEdge(Point a, Point b, bool clockwise, int px, int py) {
    Edge e{Cross(a, b, px, py), static_cast<std::int64_t>(a.y - b.y) << FIXED_BITS,
           static_cast<std::int64_t>(b.x - a.x) << FIXED_BITS};
    if (!clockwise) e = {-e.w, -e.dx, -e.dy};
    if (!TopLeft(a, b, clockwise)) e.w -= 1;
    return e;
}

// A texture coordinate times the triangle's area at the current row's first pixel, and its
// steps along a row and down to the next.
struct Linear {
    std::int64_t row, dx, dy;
};

// floor(value / d) of a value that steps by a constant, kept as quotient and remainder so that
// every step, forward or back, is exact without a division (d > 0).
struct Stepper {
    std::int64_t q = 0, r = 0, dq = 0, dr = 0, d = 1;
    Stepper() = default;
    Stepper(std::int64_t value, std::int64_t step, std::int64_t divisor)
        : q(FloorDiv(value, divisor)), r(value - q * divisor), dq(FloorDiv(step, divisor)),
          dr(step - dq * divisor), d(divisor) {}
    void Step() {
        q += dq, r += dr;
        if (r >= d) r -= d, ++q;
    }
    void Back() {
        q -= dq, r -= dr;
        if (r < 0) r += d, --q;
    }
    void Set(std::int64_t value) { q = FloorDiv(value, d), r = value - q * d; }
    // Only the steps, from 0.
    static Stepper By(std::int64_t step, std::int64_t divisor) {
        Stepper s;
        s.dq = FloorDiv(step, divisor), s.dr = step - s.dq * divisor, s.d = divisor;
        return s;
    }
};

// Each row's pixels inside every edge, followed down the rows edge by edge: an edge rising to
// the right bounds the row's first pixel, one falling its last, a level one all or none.
class Spans {
  public:
    Spans(const Edge* edges, int count, int width) : width(width) {
        for (int i = 0; i < count; ++i) {
            const Edge& e = edges[i];
            if (e.dx > 0)
                firsts[nFirsts++] = Stepper(e.dx - 1 - e.w, -e.dy, e.dx); // ceil(-w / dx)
            else if (e.dx < 0)
                lasts[nLasts++] = Stepper(e.w, e.dy, -e.dx); // floor(w / -dx)
            else
                levels[nLevels++] = {e.w, e.dy};
        }
    }
    // This row's pixels as offsets in [0, width): false when there are none.
    bool Row(int& first, int& last) const {
        std::int64_t lo = 0, hi = width - 1;
        for (int i = 0; i < nFirsts; ++i)
            lo = std::max(lo, firsts[i].q);
        for (int i = 0; i < nLasts; ++i)
            hi = std::min(hi, lasts[i].q);
        for (int i = 0; i < nLevels; ++i)
            if (levels[i].w < 0) return false;
        first = static_cast<int>(lo), last = static_cast<int>(hi);
        return lo <= hi;
    }
    void Next() {
        for (int i = 0; i < nFirsts; ++i)
            firsts[i].Step();
        for (int i = 0; i < nLasts; ++i)
            lasts[i].Step();
        for (int i = 0; i < nLevels; ++i)
            levels[i].w += levels[i].dy;
    }

  private:
    struct Level {
        std::int64_t w, dy;
    };
    Stepper firsts[4], lasts[4];
    Level levels[4] = {};
    int nFirsts = 0, nLasts = 0, nLevels = 0;
    int width;
};

// A texture coordinate at one pixel of the row: its whole texel and remainder, with its exact
// steps one pixel right and one row down.
struct Walk {
    Stepper right, down;
    Walk() = default;
    Walk(const Linear& l, std::int64_t area) : right(l.row, l.dx, area), down(Stepper::By(l.dy, area)) {}
    void Down() {
        right.q += down.dq, right.r += down.dr;
        if (right.r >= right.d) right.r -= right.d, ++right.q;
    }
};

// The texels of a run gathered at a time.
constexpr int CHUNK = 128;
// Tinted runs shorter than this are laid down a pixel at a time as they are walked.
constexpr int SHORT_TINTED = 8;

// The texels of a run in turn, from the texel walk at its first pixel: cut to the picture
// when `Clamped`; otherwise (they stay inside it) the texel's address steps by whole texels
// and rows, and by one more of either where its remainder carries.
template <bool Clamped> struct Texels {
    const ArgbPixels& tex;
    Stepper su, sv;
    const Uint32* texel;
    std::ptrdiff_t step;
    std::int64_t ur, vr, area;
    Texels(const ArgbPixels& t, const Stepper& u, const Stepper& v, std::int64_t a)
        : tex(t), su(u), sv(v), texel(t.pixels + static_cast<std::ptrdiff_t>(v.q) * t.pitch + u.q),
          step(static_cast<std::ptrdiff_t>(v.dq) * t.pitch + u.dq), ur(u.r), vr(v.r), area(a) {}
    [[gnu::always_inline]] Uint32 Next() {
        if constexpr (Clamped) {
            const auto tu = static_cast<std::ptrdiff_t>(std::clamp<std::int64_t>(su.q, 0, tex.w - 1));
            const auto tv = static_cast<std::ptrdiff_t>(std::clamp<std::int64_t>(sv.q, 0, tex.h - 1));
            su.Step(), sv.Step();
            return tex.pixels[tv * tex.pitch + tu];
        } else {
            const Uint32 t = *texel;
            ur += su.dr, vr += sv.dr;
            std::ptrdiff_t move = step;
            if (ur >= area) ur -= area, move += 1;
            if (vr >= area) vr -= area, move += tex.pitch;
            texel += move;
            return t;
        }
    }
};

// A long run's `n` texels gathered a chunk at a time, then laid down several at a time.
template <bool Tinted, bool Blended, bool Clamped>
[[gnu::noinline]] void LayLong(Uint32* out, int n, Texels<Clamped>& texels, const Tint& tint) {
    Uint32 gathered[CHUNK];
    for (int done = 0; done < n; done += CHUNK) {
        const int m = std::min(CHUNK, n - done);
        for (int i = 0; i < m; ++i)
            gathered[i] = texels.Next();
        SoftwarePixel::PutRun<Tinted, Blended>(out + done, gathered, m, tint);
    }
}

// Draws the pixels within `r` inside all `count` edges, each taking the texel the two linear
// coordinates name (cut to the picture when `Clamped`; otherwise they stay inside it), and
// (when `Holed`) outside the `holeCount` holes.
template <bool Tinted, bool Blended, bool Clamped, bool Holed>
void Fill(const ArgbPixels& tex, const ArgbPixels& target, const SDL_Rect& r, const Edge* edges, int count,
          Linear u, Linear v, std::int64_t area, const Tint& tint, const Hole* holes, int holeCount) {
    Spans spans(edges, count, r.w);
    // The coordinates follow the first pixels of the rows' runs: a few steps aside, or found
    // anew. Each run of a row (the first, the one after the first hole, ...) has a walk of
    // its own, so that its first pixel too is only a few steps aside from the row before.
    struct Cursor {
        Walk wu, wv;
        int at = 0;
        void Down() { wu.Down(), wv.Down(); }
    };
    const int cursors = Holed ? std::clamp(holeCount, 0, MOST_HOLES) + 1 : 1;
    Cursor cursor[Holed ? MOST_HOLES + 1 : 1] = {{Walk(u, area), Walk(v, area)}};
    for (int i = 1; i < cursors; ++i)
        cursor[i] = cursor[0];
    Uint32* row = target.pixels + static_cast<std::ptrdiff_t>(r.y) * target.pitch + r.x;
    // The pixels [first, last] of the row: the texel walk set to the first, then along.
    auto run = [&](Cursor& c, Uint32* line, int first, int last) {
        const int aside = first - c.at;
        if (aside > 8 || aside < -8) {
            c.wu.right.Set(u.row + first * u.dx), c.wv.right.Set(v.row + first * v.dx);
        } else {
            for (int i = 0; i < aside; ++i)
                c.wu.right.Step(), c.wv.right.Step();
            for (int i = 0; i > aside; --i)
                c.wu.right.Back(), c.wv.right.Back();
        }
        c.at = first;
        Texels<Clamped> texels(tex, c.wu.right, c.wv.right, area);
        Uint32* out = line + first;
        const int n = last - first + 1;
        // An untinted texel is mostly opaque and quickly copied, as are those of short tinted
        // runs; the texels of long tinted runs (always blended) are gathered, then laid down
        // several at a time.
        if (Tinted && n >= SHORT_TINTED) {
            LayLong<Tinted, Blended>(out, n, texels, tint);
        } else {
            for (int i = 0; i < n; ++i)
                Put<Tinted, Blended>(out[i], texels.Next(), tint);
        }
    };
    for (int y = 0; y < r.h; ++y, row += target.pitch) {
        int first = 0, last = -1;
        if (spans.Row(first, last)) {
            if constexpr (Holed) {
                // The row's pixels outside the holes.
                int runs[MOST_HOLES + 1][2];
                const int n = OutsideHoles(holes, holeCount, r.y + y, r.x + first, r.x + last, runs);
                for (int i = 0; i < n; ++i)
                    run(cursor[i], row, runs[i][0] - r.x, runs[i][1] - r.x);
            } else {
                run(cursor[0], row, first, last);
            }
        }
        spans.Next();
        for (int i = 0; i < cursors; ++i)
            cursor[i].Down();
        u.row += u.dy, v.row += v.dy;
    }
}

// Fill as a function of its own: the rarer kinds (clamped, holed) kept out of the shape's
// own loop, which is best made around the common one alone.
template <bool Tinted, bool Blended, bool Clamped, bool Holed>
[[gnu::noinline]] void FillApart(const ArgbPixels& tex, const ArgbPixels& target, const SDL_Rect& r,
                                 const Edge* edges, int count, Linear u, Linear v, std::int64_t area,
                                 const Tint& tint, const Hole* holes, int holeCount) {
    Fill<Tinted, Blended, Clamped, Holed>(tex, target, r, edges, count, u, v, area, tint, holes, holeCount);
}

// A triangle's corners on the target and in the texture, as the rasteriser takes them: the
// texture's largest texels step back one, as texels are interpolated up to the largest one
// included.
struct Corners {
    Point d[3], s[3];
};

Corners Take(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float tw, float th) {
    Corners t;
    const SDL_Vertex* v[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        t.d[i] = {static_cast<int>(v[i]->position.x) << FIXED_BITS, static_cast<int>(v[i]->position.y)
                                                                        << FIXED_BITS};
        t.s[i] = {static_cast<int>(v[i]->tex_coord.x * tw), static_cast<int>(v[i]->tex_coord.y * th)};
    }
    for (int Point::*axis : {&Point::x, &Point::y}) {
        int lo = t.s[0].*axis, hi = lo;
        for (const Point& p : t.s)
            lo = std::min(lo, p.*axis), hi = std::max(hi, p.*axis);
        if (hi > lo)
            for (Point& p : t.s)
                if (p.*axis == hi) --(p.*axis);
    }
    return t;
}

bool Same(Point a, Point b) {
    return a.x == b.x && a.y == b.y;
}

// True when `second` (the corners b, d, c) makes a parallelogram with `first` (a, b, c) under
// one texture mapping: both are then drawn as one shape, with the same pixels.
bool Mirrors(const Corners& first, const Corners& second) {
    const Point* d = first.d;
    const Point* s = first.s;
    if (!Same(second.d[0], d[1]) || !Same(second.d[2], d[2])) return false;
    if (!Same(second.s[0], s[1]) || !Same(second.s[2], s[2])) return false;
    const Point far{d[1].x + d[2].x - d[0].x, d[1].y + d[2].y - d[0].y};
    const Point farTexel{s[1].x + s[2].x - s[0].x, s[1].y + s[2].y - s[0].y};
    return Same(second.d[1], far) && Same(second.s[1], farTexel);
}

// Draws the triangle `t`, or with its `mirror` the parallelogram they make.
template <bool Tinted, bool Blended>
void Shape(const ArgbPixels& tex, const ArgbPixels& target, const SDL_Rect& clip, const Corners& t,
           const Corners* mirror, SDL_Color c, const Hole* holes, int holeCount) {
    const Point* fourth = mirror ? &mirror->d[1] : nullptr;
    const Point d0 = t.d[0], d1 = t.d[1], d2 = t.d[2], s0 = t.s[0], s1 = t.s[1], s2 = t.s[2];
    std::int64_t area = Cross(d0, d1, d2.x, d2.y);
    if (area == 0) return;
    const bool clockwise = area > 0;
    if (area < 0) area = -area;

    // The shape's box, on whole pixels, within the clip.
    int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    if (fourth) {
        minX = std::min(minX, fourth->x), maxX = std::max(maxX, fourth->x);
        minY = std::min(minY, fourth->y), maxY = std::max(maxY, fourth->y);
    }
    SDL_Rect box{minX >> FIXED_BITS, minY >> FIXED_BITS, (maxX - minX) >> FIXED_BITS,
                 (maxY - minY) >> FIXED_BITS};
    SDL_Rect r;
    if (!SDL_IntersectRect(&box, &clip, &r)) return;

    // The edge functions at the middle of the box's first pixel.
    const int px = (r.x << FIXED_BITS) + (1 << FIXED_BITS) / 2,
              py = (r.y << FIXED_BITS) + (1 << FIXED_BITS) / 2;
    const Edge e0 = MakeEdge(d1, d2, clockwise, px, py), e1 = MakeEdge(d2, d0, clockwise, px, py);
    Edge edges[4] = {e0, e1, MakeEdge(d0, d1, clockwise, px, py), {}};
    int count = 3;
    if (fourth) {
        // The parallelogram's four sides in place of the two triangles' shared diagonal.
        edges[0] = MakeEdge(d1, *fourth, clockwise, px, py);
        edges[3] = MakeEdge(*fourth, d2, clockwise, px, py);
        count = 4;
    }

    // Texel = (w0 * (s0 - s2) + w1 * (s1 - s2) + s2 * area) / area, with the unbiased edge
    // functions w0, w1 of the first triangle.
    const std::int64_t b0 = TopLeft(d1, d2, clockwise) ? 0 : -1, b1 = TopLeft(d2, d0, clockwise) ? 0 : -1;
    auto linear = [&](int t0, int t1, int t2) {
        const std::int64_t a = t0 - t2, b = t1 - t2;
        return Linear{(e0.w - b0) * a + (e1.w - b1) * b + static_cast<std::int64_t>(t2) * area,
                      e0.dx * a + e1.dx * b, e0.dy * a + e1.dy * b};
    };
    const Linear u = linear(s0.x, s1.x, s2.x), v = linear(s0.y, s1.y, s2.y);

    // The coordinates stay between the corners' own: within the picture when those are.
    auto within = [&tex](Point s) { return s.x >= 0 && s.x < tex.w && s.y >= 0 && s.y < tex.h; };
    const bool inside = within(s0) && within(s1) && within(s2) && (!mirror || within(mirror->s[1]));
    const Tint tint = Tint::Of(c);
    if (inside)
        holes ? FillApart<Tinted, Blended, false, true>(tex, target, r, edges, count, u, v, area, tint, holes,
                                                        holeCount)
              : Fill<Tinted, Blended, false, false>(tex, target, r, edges, count, u, v, area, tint, holes, 0);
    else
        holes ? FillApart<Tinted, Blended, true, true>(tex, target, r, edges, count, u, v, area, tint, holes,
                                                       holeCount)
              : FillApart<Tinted, Blended, true, false>(tex, target, r, edges, count, u, v, area, tint, holes,
                                                        0);
}
} // namespace

Hole::Hole(float ox, float oy, float ax, float ay, float bx, float by, float inset) {
    const double cross = static_cast<double>(ax) * by - static_cast<double>(ay) * bx;
    if (cross == 0) return;
    const double sign = cross > 0 ? 1 : -1;
    const double px[4] = {ox, ox + ax, ox + ax + bx, ox + bx}, py[4] = {oy, oy + ay, oy + ay + by, oy + by};
    for (int i = 0; i < 4; ++i) {
        // Inside the side from p to q by `inset` at least:
        // sign * ((q - p) x (point - p)) >= inset * |q - p|.
        const double ex = px[(i + 1) % 4] - px[i], ey = py[(i + 1) % 4] - py[i];
        k[i] = -sign * ey;
        cy[i] = sign * ex;
        c[i] = sign * (ey * px[i] - ex * py[i]) - inset * std::hypot(ex, ey);
    }
    none = false;
    // No row beyond the shape's corners (and an outward inset's pixels) has any of its pixels.
    const double margin = 2 + std::max(0.f, -inset);
    const double y0 = std::floor(std::min({py[0], py[1], py[2], py[3]}) - margin);
    const double y1 = std::ceil(std::max({py[0], py[1], py[2], py[3]}) + margin);
    if (!(y1 - y0 < 1 << 16)) return; // a shape out of all measure: every row found anew
    top = static_cast<int>(y0);
    rows.assign(2 * static_cast<std::size_t>(y1 - y0 + 1), UNKNOWN);
}

bool Hole::Row(int y, int& first, int& last) const {
    if (none) return false;
    if (rows.empty()) return Find(y, first, last);
    const long at = 2L * (static_cast<long>(y) - top);
    if (at < 0 || at >= static_cast<long>(rows.size())) return false;
    int* known = rows.data() + at;
    if (known[0] == UNKNOWN && !Find(y, known[0], known[1])) known[0] = 1, known[1] = 0;
    first = known[0], last = known[1];
    return first <= last;
}

bool Hole::Find(int y, int& first, int& last) const {
    const double yc = y + 0.5;
    double lo = -1e9, hi = 1e9;
    for (int i = 0; i < 4; ++i) {
        const double rest = c[i] + cy[i] * yc;
        if (k[i] > 0)
            lo = std::max(lo, -rest / k[i]);
        else if (k[i] < 0)
            hi = std::min(hi, -rest / k[i]);
        else if (rest < 0)
            return false;
    }
    // A pixel is in when its centre, x + 0.5, is.
    const double f = std::ceil(lo - 0.5), l = std::floor(hi - 0.5);
    if (f > l) return false;
    first = static_cast<int>(f), last = static_cast<int>(l);
    return true;
}

int OutsideHoles(const Hole* holes, int count, int y, int first, int last, int runs[][2]) {
    // The holes' spans within [first, last], in order of their first pixels.
    int spans[MOST_HOLES][2];
    int n = 0;
    for (int i = 0; i < std::min(count, MOST_HOLES); ++i) {
        int f = 0, l = -1;
        if (!holes[i].Row(y, f, l) || f > last || l < first) continue;
        int at = n++;
        for (; at > 0 && spans[at - 1][0] > f; --at)
            spans[at][0] = spans[at - 1][0], spans[at][1] = spans[at - 1][1];
        spans[at][0] = f, spans[at][1] = l;
    }
    // What lies between them (spans that overlap or touch leave nothing between).
    int made = 0, from = first;
    for (int i = 0; i < n; ++i) {
        if (spans[i][0] > from) runs[made][0] = from, runs[made][1] = spans[i][0] - 1, ++made;
        from = std::max(from, spans[i][1] + 1);
    }
    if (from <= last) runs[made][0] = from, runs[made][1] = last, ++made;
    return made;
}

bool Draw(const ArgbPixels& texture, const ArgbPixels& target, const SDL_Rect& clip,
          const SDL_Vertex* vertices, const int* indices, int indexCount, Blend blend, const Hole* holes,
          int holeCount) {
    if (!texture.pixels || !target.pixels || texture.w <= 0 || texture.h <= 0 || indexCount < 3) return false;
    const SDL_Color c = vertices[indices[0]].color;
    for (int i = 0; i < indexCount; ++i) {
        const SDL_Color& o = vertices[indices[i]].color;
        if (o.r != c.r || o.g != c.g || o.b != c.b || o.a != c.a) return false;
    }
    SDL_Rect bounds{0, 0, target.w, target.h}, within;
    if (!SDL_IntersectRect(&bounds, &clip, &within)) return true;
    const bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
    const float tw = static_cast<float>(texture.w), th = static_cast<float>(texture.h);
    auto draw = blend == Blend::Copy ? (tinted ? Shape<true, false> : Shape<false, false>)
                                     : (tinted ? Shape<true, true> : Shape<false, true>);
    auto corners = [&](int i) {
        return Take(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], tw, th);
    };
    // Each triangle's corners are taken once: the one after is looked at for a mirror image,
    // and drawn next when it is none.
    Corners t = corners(0);
    for (int i = 0; i + 2 < indexCount;) {
        if (i + 5 >= indexCount) {
            draw(texture, target, within, t, nullptr, c, holes, holeCount);
            break;
        }
        const Corners next = corners(i + 3);
        if (!Mirrors(t, next)) {
            draw(texture, target, within, t, nullptr, c, holes, holeCount);
            t = next;
            i += 3;
            continue;
        }
        draw(texture, target, within, t, &next, c, holes, holeCount);
        i += 6;
        if (i + 2 < indexCount) t = corners(i);
    }
    return true;
}

} // namespace talom::engine::SoftwareTriangles

namespace talom::engine {

SDL_Texture* MakeReadableTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_RendererInfo info;
    if (!surface || SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0)
        return surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         surface->w, surface->h);
    bool ok = tex != nullptr;
    if (ok && surface->format->palette == nullptr && !SDL_HasColorKey(surface)) {
        // Converted straight into the texture's pixels: no whole converted copy of a large
        // picture is made beside it.
        void* pixels = nullptr;
        int pitch = 0;
        ok = SDL_LockSurface(surface) == 0;
        if (ok) {
            ok = SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0;
            if (ok) {
                ok = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                       surface->pitch, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
                SDL_UnlockTexture(tex);
            }
            SDL_UnlockSurface(surface);
        }
    } else if (ok) {
        // Palettes and colour keys go through SDL's own conversion.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        ok = argb && SDL_LockSurface(argb) == 0;
        if (ok) {
            ok = SDL_UpdateTexture(tex, nullptr, argb->pixels, argb->pitch) == 0;
            SDL_UnlockSurface(argb);
        }
        if (argb) SDL_FreeSurface(argb);
    }
    if (!ok) {
        if (tex) SDL_DestroyTexture(tex);
        return SDL_CreateTextureFromSurface(renderer, surface);
    }
    // As SDL does for a surface's texture: see-through where the surface has alpha.
    SDL_SetTextureBlendMode(tex, surface->format->Amask || SDL_HasColorKey(surface) ? SDL_BLENDMODE_BLEND
                                                                                    : SDL_BLENDMODE_NONE);
    return tex;
}

bool LockPixels(SDL_Texture* texture, ArgbPixels& out) {
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (!texture || SDL_QueryTexture(texture, &format, &access, &w, &h) != 0) return false;
    if (access != SDL_TEXTUREACCESS_STREAMING || format != SDL_PIXELFORMAT_ARGB8888) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    out = {static_cast<Uint32*>(pixels), w, h, pitch / 4};
    return true;
}

} // namespace talom::engine
