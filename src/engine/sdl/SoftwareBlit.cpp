#include "engine/sdl/SoftwareBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace talom::engine::SoftwareBlit {

namespace {
using SoftwarePixel::Tint;
using Blend = SoftwareTriangles::Blend;

// What one row of texels does to one row of the target.
enum class Op {
    Copy,      // untinted, not blended: the texels as they are
    Over,      // untinted, blended, 1:1: SDL's shifting blend
    OverExact, // untinted, blended, stretched: SDL's general blitter's blend
    TintCopy,  // tinted, not blended
    TintOver,  // tinted, blended
};

void OverRow(Uint32* d, const Uint32* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(255);
    for (; i + 4 <= n; i += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i a = _mm_and_si128(sp, alphaMask);
        const __m128i opaque = _mm_cmpeq_epi32(a, alphaMask), clear = _mm_cmpeq_epi32(a, zero);
        if (_mm_movemask_epi8(opaque) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sp);
            continue;
        }
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        // Each pixel's alpha in all four of its 16-bit lanes.
        const __m128i a32 = _mm_srli_epi32(sp, 24), a16 = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
        const __m128i aLo = _mm_unpacklo_epi32(a16, a16), aHi = _mm_unpackhi_epi32(a16, a16);
        // The texel's colour times its alpha, its alpha times 255; the pixel's times 255 - alpha.
        auto half = [&](__m128i texel, __m128i pixel, __m128i alpha) {
            const __m128i mul = _mm_or_si128(_mm_and_si128(alpha, colourLanes), alphaLane);
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(texel, mul), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(pixel, _mm_sub_epi16(full, alpha)), 8));
        };
        __m128i out = _mm_packus_epi16(half(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), aLo),
                                       half(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), aHi));
        // Alpha 255 takes the texel as it is, alpha 0 leaves the pixel.
        out = _mm_or_si128(_mm_and_si128(opaque, sp), _mm_andnot_si128(opaque, out));
        out = _mm_or_si128(_mm_and_si128(clear, dp), _mm_andnot_si128(clear, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    for (; i < n; ++i)
        SoftwarePixel::Over(d[i], s[i]);
}

template <bool Tinted, bool Blended> void PutRow(Uint32* d, const Uint32* s, int n, const Tint& t) {
    for (int i = 0; i < n; ++i)
        SoftwarePixel::Put<Tinted, Blended>(d[i], s[i], t);
}

void Row(Op op, Uint32* d, const Uint32* s, int n, const Tint& t) {
    switch (op) {
    case Op::Copy:
        std::memcpy(d, s, static_cast<std::size_t>(n) * sizeof(Uint32));
        break;
    case Op::Over:
        OverRow(d, s, n);
        break;
    case Op::OverExact:
        PutRow<false, true>(d, s, n, t);
        break;
    case Op::TintCopy:
        PutRow<true, false>(d, s, n, t);
        break;
    case Op::TintOver:
        PutRow<true, true>(d, s, n, t);
        break;
    }
}

Uint32* At(const ArgbPixels& p, int x, int y) {
    return p.pixels + static_cast<std::ptrdiff_t>(y) * p.pitch + x;
}

// The texel picked for each of `n` target pixels when `from` texels stretch over `to`: the
// middle of each target pixel, in 16.16 fixed point as SDL steps it, starting at `skip`.
void Pick(std::vector<int>& out, int from, int to, int skip, int n) {
    const Uint32 inc = (static_cast<Uint32>(from) << 16) / static_cast<Uint32>(to);
    Uint32 pos = inc / 2 + inc * static_cast<Uint32>(skip);
    out.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i, pos += inc)
        out[static_cast<std::size_t>(i)] = static_cast<int>(pos >> 16);
}

// Texels `src` stretched over `dst` (the whole of both), of which the target pixels within
// [x0, x1) x [y0, y1) are drawn.
void Stretch(const ArgbPixels& picture, const SDL_Rect& src, const ArgbPixels& target, const SDL_Rect& dst,
             int x0, int y0, int x1, int y1, Op op, const Tint& t) {
    if (x1 <= x0 || y1 <= y0) return;
    thread_local std::vector<int> columns, rows;
    thread_local std::vector<Uint32> texels;
    Pick(columns, src.w, dst.w, x0 - dst.x, x1 - x0);
    Pick(rows, src.h, dst.h, y0 - dst.y, y1 - y0);
    texels.resize(columns.size());
    const int n = x1 - x0;
    for (int y = y0; y < y1; ++y) {
        const Uint32* line = At(picture, src.x, src.y + rows[static_cast<std::size_t>(y - y0)]);
        for (int i = 0; i < n; ++i)
            texels[static_cast<std::size_t>(i)] = line[columns[static_cast<std::size_t>(i)]];
        Row(op, At(target, x0, y), texels.data(), n, t);
    }
}

bool Inside(const SDL_Rect& r, int w, int h) {
    return r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h;
}
} // namespace

bool Copy(const ArgbPixels& picture, SDL_Rect src, const ArgbPixels& target, SDL_Rect dst,
          const SDL_Rect& clip, SDL_Color mod, Blend blend, const SoftwareTriangles::Hole* hole) {
    if (!picture.pixels || !target.pixels || picture.w <= 0 || picture.h <= 0) return false;
    // The renderer cuts the source to the picture, and keeps the target rectangle.
    const SDL_Rect whole{0, 0, picture.w, picture.h};
    if (!SDL_IntersectRect(&src, &whole, &src)) return true;
    SDL_Rect within;
    const SDL_Rect bounds{0, 0, target.w, target.h};
    if (dst.w <= 0 || dst.h <= 0 || !SDL_IntersectRect(&clip, &bounds, &within)) return true;
    const bool tinted = mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255;
    const Tint t = Tint::Of(mod);
    const bool blended = blend == Blend::Blend;
    // A 1:1 copy, and a stretched one reaching outside the target (which SDL stretches into a
    // picture of its own first, and copies from there 1:1), take the 1:1 copy's arithmetic.
    const Op flat = tinted ? (blended ? Op::TintOver : Op::TintCopy) : (blended ? Op::Over : Op::Copy);

    if (src.w == dst.w && src.h == dst.h) {
        SDL_Rect drawn;
        if (!SDL_IntersectRect(&dst, &within, &drawn)) return true;
        const int sx = src.x + drawn.x - dst.x, sy = src.y + drawn.y - dst.y;
        const int x1 = drawn.x + drawn.w - 1;
        for (int y = 0; y < drawn.h; ++y) {
            int holeFirst = 0, holeLast = -1;
            if (hole && hole->Row(drawn.y + y, holeFirst, holeLast) && holeFirst <= x1 &&
                holeLast >= drawn.x) {
                // Left of the hole, then right of it.
                if (drawn.x < holeFirst)
                    Row(flat, At(target, drawn.x, drawn.y + y), At(picture, sx, sy + y), holeFirst - drawn.x,
                        t);
                if (holeLast < x1)
                    Row(flat, At(target, holeLast + 1, drawn.y + y),
                        At(picture, sx + holeLast + 1 - drawn.x, sy + y), x1 - holeLast, t);
                continue;
            }
            Row(flat, At(target, drawn.x, drawn.y + y), At(picture, sx, sy + y), drawn.w, t);
        }
        return true;
    }
    if (src.w > 0xFFFF || src.h > 0xFFFF || dst.w > 0xFFFF || dst.h > 0xFFFF) return false;
    if (!Inside(dst, target.w, target.h)) {
        SDL_Rect drawn;
        if (SDL_IntersectRect(&dst, &within, &drawn))
            Stretch(picture, src, target, dst, drawn.x, drawn.y, drawn.x + drawn.w, drawn.y + drawn.h, flat,
                    t);
        return true;
    }

    // Within the target, SDL cuts the stretched copy to the clip in floating point, and picks the
    // texels anew for what is left.
    const double scaleW = static_cast<double>(dst.w) / src.w, scaleH = static_cast<double>(dst.h) / src.h;
    double sx0 = src.x, sy0 = src.y, sx1 = src.x + src.w - 1, sy1 = src.y + src.h - 1;
    double dx0 = dst.x - within.x, dy0 = dst.y - within.y;
    double dx1 = dx0 + dst.w - 1, dy1 = dy0 + dst.h - 1;
    if (dx0 < 0) sx0 -= dx0 / scaleW, dx0 = 0;
    if (dx1 >= within.w) sx1 -= (dx1 - within.w + 1) / scaleW, dx1 = within.w - 1;
    if (dy0 < 0) sy0 -= dy0 / scaleH, dy0 = 0;
    if (dy1 >= within.h) sy1 -= (dy1 - within.h + 1) / scaleH, dy1 = within.h - 1;
    dx0 += within.x, dx1 += within.x, dy0 += within.y, dy1 += within.y;
    SDL_Rect cutSrc{static_cast<int>(std::floor(sx0 + 0.5)), static_cast<int>(std::floor(sy0 + 0.5)), 0, 0};
    cutSrc.w = static_cast<int>(std::floor(sx1 + 1 + 0.5)) - cutSrc.x;
    cutSrc.h = static_cast<int>(std::floor(sy1 + 1 + 0.5)) - cutSrc.y;
    SDL_Rect cutDst{static_cast<int>(std::floor(dx0 + 0.5)), static_cast<int>(std::floor(dy0 + 0.5)),
                    static_cast<int>(std::floor(dx1 - dx0 + 1.5)),
                    static_cast<int>(std::floor(dy1 - dy0 + 1.5))};
    if (cutDst.w <= 0 || cutDst.h <= 0 || cutSrc.w <= 0 || cutSrc.h <= 0) return true;
    if (!Inside(cutSrc, picture.w, picture.h) || !Inside(cutDst, target.w, target.h)) return false;
    const Op op = tinted ? flat : (blended ? Op::OverExact : Op::Copy);
    Stretch(picture, cutSrc, target, cutDst, cutDst.x, cutDst.y, cutDst.x + cutDst.w, cutDst.y + cutDst.h, op,
            t);
    return true;
}

} // namespace talom::engine::SoftwareBlit
