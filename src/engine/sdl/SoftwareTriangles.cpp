#include "engine/sdl/SoftwareTriangles.h"

#include <algorithm>
#include <cstdint>

namespace talom::engine::SoftwareTriangles {

namespace {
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

// A texture coordinate (times the triangle's area) that steps by a constant each pixel,
// kept as quotient and remainder so that every step is exact integer division.
struct Stepper {
    std::int64_t q = 0, r = 0;   // value = q * area + r, 0 <= r < area
    std::int64_t dq = 0, dr = 0; // the step, likewise
    std::int64_t area = 1;
    static void Split(std::int64_t v, std::int64_t area, std::int64_t& q, std::int64_t& r) {
        q = v / area;
        r = v % area;
        if (r < 0) r += area, --q;
    }
    void Start(std::int64_t value, std::int64_t step, std::int64_t a) {
        area = a;
        Split(value, a, q, r);
        Split(step, a, dq, dr);
    }
    void Step() {
        q += dq;
        r += dr;
        if (r >= area) r -= area, ++q;
    }
};

// A pixel's four channels in four 16-bit lanes (alpha highest), so that one multiply and one
// division by 255 treat them all: a channel times a channel fits its lane, and
// (x + 1 + (x >> 8)) >> 8 is x / 255 exactly for every such product.
using Lanes = std::uint64_t;
constexpr Lanes LOW = 0x00FF00FF00FF00FFull, ONES = 0x0001000100010001ull, RGB = 0x000000FF00FF00FFull;
inline Lanes Spread(Uint32 p) {
    Lanes v = p;
    v = (v | v << 16) & 0x0000FFFF0000FFFFull;
    return (v | v << 8) & LOW;
}
inline Uint32 Gather(Lanes v) {
    v = (v | v >> 8) & 0x0000FFFF0000FFFFull;
    return static_cast<Uint32>(v | v >> 16);
}
inline Lanes Div255(Lanes x) {
    return ((x + ONES + ((x >> 8) & LOW)) >> 8) & LOW;
}

// How a picture is tinted: per channel, or (the usual fade) only its alpha.
struct Tint {
    unsigned r = 255, g = 255, b = 255, a = 255;
    bool alphaOnly = true;
};

// One texel tinted and laid over (or copied onto) one target pixel, with SDL's own arithmetic.
template <bool Tinted, bool Blended> inline void Put(Uint32& dst, Uint32 src, const Tint& t) {
    unsigned a = src >> 24;
    if constexpr (!Tinted && Blended) {
        if (a == 255) {
            dst = src;
            return;
        }
        if (a == 0) return;
    }
    Lanes s = Spread(src);
    if constexpr (Tinted) {
        if (t.alphaOnly) {
            a = (a * t.a) / 255;
        } else {
            s = Div255(((s >> 32) & 255) * t.r << 32 | ((s >> 16) & 255) * t.g << 16 | (s & 255) * t.b);
            a = (a * t.a) / 255;
        }
        s = (s & RGB) | static_cast<Lanes>(a) << 48;
    }
    if constexpr (Blended) {
        if (a < 255) s = Div255((s & RGB) * a) | static_cast<Lanes>(a) << 48;
        s += Div255(Spread(dst) * (255 - a));
    }
    dst = Gather(s);
}

template <bool Tinted, bool Blended>
void Triangle(const ArgbPixels& tex, const ArgbPixels& target, const SDL_Rect& clip, Point d0, Point d1,
              Point d2, Point s0, Point s1, Point s2, SDL_Color c) {
    std::int64_t area = Cross(d0, d1, d2.x, d2.y);
    if (area == 0) return;
    const bool clockwise = area > 0;
    if (area < 0) area = -area;
    // Texels are interpolated up to the triangle's largest texel included: those step back one.
    const int maxU = std::max({s0.x, s1.x, s2.x}), maxV = std::max({s0.y, s1.y, s2.y});
    if (maxU > std::min({s0.x, s1.x, s2.x}))
        for (Point* s : {&s0, &s1, &s2})
            if (s->x == maxU) --s->x;
    if (maxV > std::min({s0.y, s1.y, s2.y}))
        for (Point* s : {&s0, &s1, &s2})
            if (s->y == maxV) --s->y;

    // The triangle's box, on whole pixels, within the clip.
    int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    SDL_Rect box{minX >> FIXED_BITS, minY >> FIXED_BITS, (maxX - minX) >> FIXED_BITS,
                 (maxY - minY) >> FIXED_BITS};
    SDL_Rect r;
    if (!SDL_IntersectRect(&box, &clip, &r)) return;

    std::int64_t e0x = static_cast<std::int64_t>(d1.y - d2.y) << FIXED_BITS;
    std::int64_t e1x = static_cast<std::int64_t>(d2.y - d0.y) << FIXED_BITS;
    std::int64_t e2x = static_cast<std::int64_t>(d0.y - d1.y) << FIXED_BITS;
    std::int64_t e0y = static_cast<std::int64_t>(d2.x - d1.x) << FIXED_BITS;
    std::int64_t e1y = static_cast<std::int64_t>(d0.x - d2.x) << FIXED_BITS;
    std::int64_t e2y = static_cast<std::int64_t>(d1.x - d0.x) << FIXED_BITS;
    // The edge functions at the middle of the box's first pixel.
    int px = (r.x << FIXED_BITS) + (1 << FIXED_BITS) / 2, py = (r.y << FIXED_BITS) + (1 << FIXED_BITS) / 2;
    std::int64_t w0Row = Cross(d1, d2, px, py), w1Row = Cross(d2, d0, px, py), w2Row = Cross(d0, d1, px, py);
    if (!clockwise) {
        e0x = -e0x, e1x = -e1x, e2x = -e2x, e0y = -e0y, e1y = -e1y, e2y = -e2y;
        w0Row = -w0Row, w1Row = -w1Row, w2Row = -w2Row;
    }
    // Folding the top-left rule in: an edge that is not top or left needs w > 0, not w >= 0.
    w0Row += TopLeft(d1, d2, clockwise) ? 0 : -1;
    w1Row += TopLeft(d2, d0, clockwise) ? 0 : -1;
    w2Row += TopLeft(d0, d1, clockwise) ? 0 : -1;
    const std::int64_t b0 = TopLeft(d1, d2, clockwise) ? 0 : -1, b1 = TopLeft(d2, d0, clockwise) ? 0 : -1;

    // Texel = (w0 * (s0 - s2) + w1 * (s1 - s2) + s2 * area) / area, with the unbiased w0, w1.
    const std::int64_t ax = s0.x - s2.x, bx = s1.x - s2.x, ay = s0.y - s2.y, by = s1.y - s2.y;
    auto texel = [&](std::int64_t w0, std::int64_t w1, std::int64_t a, std::int64_t b, int s2v) {
        return (w0 - b0) * a + (w1 - b1) * b + static_cast<std::int64_t>(s2v) * area;
    };
    Stepper uRow, vRow;
    uRow.Start(texel(w0Row, w1Row, ax, bx, s2.x), e0y * ax + e1y * bx, area);
    vRow.Start(texel(w0Row, w1Row, ay, by, s2.y), e0y * ay + e1y * by, area);
    const std::int64_t uStepX = e0x * ax + e1x * bx, vStepX = e0x * ay + e1x * by;
    Stepper uStep, vStep;
    uStep.Start(0, uStepX, area);
    vStep.Start(0, vStepX, area);

    const int lastU = tex.w - 1, lastV = tex.h - 1;
    Tint tint{c.r, c.g, c.b, c.a, c.r == 255 && c.g == 255 && c.b == 255};
    Uint32* row = target.pixels + static_cast<std::ptrdiff_t>(r.y) * target.pitch + r.x;
    for (int y = 0; y < r.h; ++y, row += target.pitch) {
        std::int64_t w0 = w0Row, w1 = w1Row, w2 = w2Row;
        Stepper u = uStep, v = vStep;
        u.q = uRow.q, u.r = uRow.r, v.q = vRow.q, v.r = vRow.r;
        bool entered = false;
        for (int x = 0; x < r.w; ++x) {
            if ((w0 | w1 | w2) >= 0) {
                entered = true;
                int tu = static_cast<int>(std::clamp<std::int64_t>(u.q, 0, lastU));
                int tv = static_cast<int>(std::clamp<std::int64_t>(v.q, 0, lastV));
                Put<Tinted, Blended>(row[x], tex.pixels[static_cast<std::ptrdiff_t>(tv) * tex.pitch + tu],
                                     tint);
            } else if (entered) {
                break; // a triangle's row is one run of pixels
            }
            w0 += e0x, w1 += e1x, w2 += e2x;
            u.Step(), v.Step();
        }
        w0Row += e0y, w1Row += e1y, w2Row += e2y;
        uRow.Step(), vRow.Step();
    }
}
} // namespace

bool Draw(const ArgbPixels& texture, const ArgbPixels& target, const SDL_Rect& clip,
          const SDL_Vertex* vertices, const int* indices, int indexCount, Blend blend) {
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
    auto dst = [](const SDL_Vertex& v) {
        return Point{static_cast<int>(v.position.x) << FIXED_BITS, static_cast<int>(v.position.y)
                                                                       << FIXED_BITS};
    };
    auto src = [&](const SDL_Vertex& v) {
        return Point{static_cast<int>(v.tex_coord.x * tw), static_cast<int>(v.tex_coord.y * th)};
    };
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const SDL_Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]],
                         &d = vertices[indices[i + 2]];
        auto draw = blend == Blend::Copy ? (tinted ? Triangle<true, false> : Triangle<false, false>)
                                         : (tinted ? Triangle<true, true> : Triangle<false, true>);
        draw(texture, target, within, dst(a), dst(b), dst(d), src(a), src(b), src(d), c);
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
