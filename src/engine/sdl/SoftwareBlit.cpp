#include "engine/sdl/SoftwareBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace talom::engine {

namespace SoftwarePixel {
namespace {
// What a run of texels does to the target's pixels.
enum class Mode {
    Over,       // untinted, blended by shifts (Over)
    Put,        // untinted, blended by divisions (Put<false, true>)
    TintedOver, // tinted, blended (Put<true, true>)
    TintedCopy, // tinted, copied (Put<true, false>)
};

// A register of pixels in the compiler's vectors (R bytes: 16, or 32 in the functions built
// for AVX2): as pixels, as bytes, and half of them as 16-bit lanes (a pixel's four channels in
// four lanes, blue lowest, alpha highest), which hold a channel times a channel. Bytes become
// lanes and lanes bytes within each 16 bytes, as the processors' unpack and pack do it.
// Every function taking or giving these is inlined: how a vector would be passed does not
// arise (the compiler's warning of it comes where the templates are made, at the file's end).
#pragma GCC diagnostic ignored "-Wpsabi"
template <int R> struct Vec;
template <> struct Vec<16> {
    using Pixels = std::uint32_t __attribute__((vector_size(16)));
    using Bytes = std::uint8_t __attribute__((vector_size(16)));
    using Words = std::uint16_t __attribute__((vector_size(16)));
    using Quads = std::uint64_t __attribute__((vector_size(16)));
};
template <> struct Vec<32> {
    using Pixels = std::uint32_t __attribute__((vector_size(32)));
    using Bytes = std::uint8_t __attribute__((vector_size(32)));
    using Words = std::uint16_t __attribute__((vector_size(32)));
    using Quads = std::uint64_t __attribute__((vector_size(32)));
};

// Byte j of a half's lanes: the byte of its pixel, or (odd j) a zero of the second vector.
constexpr int WidenIndex(int r, int half, int j) {
    return j % 2 ? r : j / 16 * 16 + half * 8 + j % 16 / 2;
}
// Byte j of the pixels packed again: the low byte of a lane of the first half or the second.
constexpr int PackIndex(int r, int j) {
    return j % 16 < 8 ? j / 16 * 16 + 2 * (j % 16) : r + j / 16 * 16 + 2 * (j % 16 - 8);
}

template <int R, int Half, std::size_t... J>
[[gnu::always_inline]] inline typename Vec<R>::Words Widen(typename Vec<R>::Bytes b,
                                                           std::index_sequence<J...>) {
    using W = typename Vec<R>::Words;
#if defined(__SSE2__)
    // The compiler finds no unpack in the shuffle for 16 bytes without SSSE3.
    if constexpr (R == 16) {
        const __m128i v = reinterpret_cast<__m128i>(b), zero = _mm_setzero_si128();
        return reinterpret_cast<W>(Half ? _mm_unpackhi_epi8(v, zero) : _mm_unpacklo_epi8(v, zero));
    }
#endif
    return reinterpret_cast<W>(
        __builtin_shufflevector(b, typename Vec<R>::Bytes{}, WidenIndex(R, Half, J)...));
}
template <int R, std::size_t... J>
[[gnu::always_inline]] inline typename Vec<R>::Pixels
Pack(typename Vec<R>::Words lo, typename Vec<R>::Words hi, std::index_sequence<J...>) {
    using B = typename Vec<R>::Bytes;
    using P = typename Vec<R>::Pixels;
#if defined(__SSE2__)
    // Every lane is 255 at most: packing with saturation keeps each low byte.
    if constexpr (R == 16)
        return reinterpret_cast<P>(
            _mm_packus_epi16(reinterpret_cast<__m128i>(lo), reinterpret_cast<__m128i>(hi)));
#endif
    return reinterpret_cast<P>(
        __builtin_shufflevector(reinterpret_cast<B>(lo), reinterpret_cast<B>(hi), PackIndex(R, J)...));
}

// The value `lanes` (a pixel's four 16-bit lanes) in every pixel's lanes.
template <int R> [[gnu::always_inline]] inline typename Vec<R>::Words Each(std::uint64_t lanes) {
    return reinterpret_cast<typename Vec<R>::Words>(typename Vec<R>::Quads{} + lanes);
}

template <class W> [[gnu::always_inline]] inline W Div255(W x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// Each pixel's alpha lane in all four of its lanes.
template <int R> [[gnu::always_inline]] inline typename Vec<R>::Words AlphaOf(typename Vec<R>::Words w) {
    using Q = typename Vec<R>::Quads;
    const Q a = reinterpret_cast<Q>(w) >> 48;
    return reinterpret_cast<typename Vec<R>::Words>(a | a << 16 | a << 32 | a << 48);
}

// Half a register of texels `s` over the pixels `d`, in lanes, as `M` does it.
template <int R, Mode M>
[[gnu::always_inline]] inline typename Vec<R>::Words Mix(typename Vec<R>::Words s, typename Vec<R>::Words d,
                                                         typename Vec<R>::Words tint) {
    using W = typename Vec<R>::Words;
    if constexpr (M == Mode::TintedOver || M == Mode::TintedCopy) s = Div255(s * tint);
    if constexpr (M == Mode::TintedCopy) {
        (void)d;
        return s;
    } else {
        const W a = AlphaOf<R>(s);
        // The colour times alpha, the alpha times 255 (itself, once divided); the pixel times
        // 255 - alpha.
        const W by = a | Each<R>(0x00FF000000000000ull), rest = 255 - a;
        if constexpr (M == Mode::Over) return ((s * by) >> 8) + ((d * rest) >> 8);
        return Div255(s * by) + Div255(d * rest);
    }
}

// A register of texels `sp` over the pixels `dp`, as `M` does it.
template <int R, Mode M>
[[gnu::always_inline]] inline typename Vec<R>::Pixels
Mix(typename Vec<R>::Pixels sp, typename Vec<R>::Pixels dp, typename Vec<R>::Words tint) {
    using B = typename Vec<R>::Bytes;
    using P = typename Vec<R>::Pixels;
    const auto bytes = std::make_index_sequence<R>{};
    const B sb = reinterpret_cast<B>(sp), db = reinterpret_cast<B>(dp);
    P o = Pack<R>(Mix<R, M>(Widen<R, 0>(sb, bytes), Widen<R, 0>(db, bytes), tint),
                  Mix<R, M>(Widen<R, 1>(sb, bytes), Widen<R, 1>(db, bytes), tint), bytes);
    if constexpr (M == Mode::Over) {
        // The shifts are not exact: alpha 255 takes the texel as it is, alpha 0 leaves the
        // pixel.
        const P alpha = sp & 0xFF000000u;
        const P opaque = alpha == 0xFF000000u, clear = alpha == 0;
        o = (opaque & sp) | (~opaque & o);
        o = (clear & dp) | (~clear & o);
    }
    return o;
}

// The texels of a register over the pixels of one, as `M` does it: all clear ones leave
// them, all opaque ones untinted give themselves by either blend.
template <int R, Mode M>
[[gnu::always_inline]] inline void Group(Uint32* to, const Uint32* from, typename Vec<R>::Words tint) {
    using P = typename Vec<R>::Pixels;
    if constexpr (M != Mode::TintedCopy) {
#if defined(__SSE2__)
        __m128i texels[R / 16];
        for (int i = 0; i < R / 16; ++i)
            texels[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * i));
        __m128i all = texels[0], any = texels[0];
        for (int i = 1; i < R / 16; ++i)
            all = _mm_and_si128(all, texels[i]), any = _mm_or_si128(any, texels[i]);
        const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        if ((M == Mode::Over || M == Mode::Put) &&
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, alphas), alphas)) == 0xFFFF) {
            for (int i = 0; i < R / 16; ++i)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * i), texels[i]);
            return;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(any, alphas), _mm_setzero_si128())) == 0xFFFF)
            return;
#else
        std::uint64_t all = ~0ull, any = 0;
        for (int i = 0; i < R / 8; ++i) {
            std::uint64_t v;
            __builtin_memcpy(&v, from + 2 * i, sizeof v);
            all &= v, any |= v;
        }
        constexpr std::uint64_t ALPHAS = 0xFF000000FF000000ull;
        if ((M == Mode::Over || M == Mode::Put) && (all & ALPHAS) == ALPHAS) {
            __builtin_memcpy(to, from, R);
            return;
        }
        if ((any & ALPHAS) == 0) return;
#endif
    }
    P sp, dp;
    __builtin_memcpy(&sp, from, R);
    __builtin_memcpy(&dp, to, R);
    const P o = Mix<R, M>(sp, dp, tint);
    __builtin_memcpy(to, &o, R);
}

// One texel over one pixel, as `M` does it.
template <Mode M> [[gnu::always_inline]] inline void One(Uint32& d, Uint32 s, const Tint& t) {
    if constexpr (M == Mode::Over) Over(d, s);
    if constexpr (M == Mode::Put) Put<false, true>(d, s, t);
    if constexpr (M == Mode::TintedOver) Put<true, true>(d, s, t);
    if constexpr (M == Mode::TintedCopy) Put<true, false>(d, s, t);
}

// `n` texels over `n` pixels, a register at a time (and, with 32-byte registers, half of one
// for the last four or more); the last few one by one.
template <int R, Mode M>
[[gnu::always_inline]] inline void Run(Uint32* d, const Uint32* s, int n, const Tint& t) {
    const std::uint64_t lanes = static_cast<std::uint64_t>(t.a) << 48 |
                                static_cast<std::uint64_t>(t.r) << 32 |
                                static_cast<std::uint64_t>(t.g) << 16 | t.b;
    const typename Vec<R>::Words tint = Each<R>(lanes);
    int i = 0;
    for (; i + R / 4 <= n; i += R / 4)
        Group<R, M>(d + i, s + i, tint);
    if constexpr (R == 32) {
        if (i + 4 <= n) {
            Group<16, M>(d + i, s + i, Each<16>(lanes));
            i += 4;
        }
    }
    for (; i < n; ++i)
        One<M>(d[i], s[i], t);
}

// Built for AVX2 beside the rest, and used only where the processor has it.
#if defined(__x86_64__) && !defined(__AVX2__)
#define TALOM_AVX2_DISPATCH 1
template <Mode M> [[gnu::target("avx2")]] void RunAvx2(Uint32* d, const Uint32* s, int n, const Tint& t) {
    Run<32, M>(d, s, n, t);
}
#elif defined(__AVX2__)
template <Mode M> void RunAvx2(Uint32* d, const Uint32* s, int n, const Tint& t) {
    Run<32, M>(d, s, n, t);
}
#endif

Simd Widest() {
#if defined(__AVX2__)
    return Simd::Avx2;
#elif defined(TALOM_AVX2_DISPATCH)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? Simd::Avx2 : Simd::Baseline;
#else
    return Simd::Baseline;
#endif
}

const Simd WIDEST = Widest();
Simd used = WIDEST;

template <Mode M> void Dispatch(Uint32* d, const Uint32* s, int n, const Tint& t) {
#if defined(TALOM_AVX2_DISPATCH) || defined(__AVX2__)
    if (used == Simd::Avx2) return RunAvx2<M>(d, s, n, t);
#endif
    Run<16, M>(d, s, n, t);
}
} // namespace

Simd Vectors() {
    return used;
}

Simd LimitVectors(Simd widest) {
    const Simd before = used;
    used = std::min(widest, WIDEST);
    return before;
}

template <bool Tinted, bool Blended> void PutRun(Uint32* dst, const Uint32* src, int n, const Tint& t) {
    if constexpr (!Tinted && !Blended) {
        std::memcpy(dst, src, static_cast<std::size_t>(n) * sizeof(Uint32));
    } else {
        if (used == Simd::Plain) {
            for (int i = 0; i < n; ++i)
                Put<Tinted, Blended>(dst[i], src[i], t);
            return;
        }
        constexpr Mode M = !Tinted ? Mode::Put : Blended ? Mode::TintedOver : Mode::TintedCopy;
        Dispatch<M>(dst, src, n, t);
    }
}

template void PutRun<false, false>(Uint32*, const Uint32*, int, const Tint&);
template void PutRun<false, true>(Uint32*, const Uint32*, int, const Tint&);
template void PutRun<true, false>(Uint32*, const Uint32*, int, const Tint&);
template void PutRun<true, true>(Uint32*, const Uint32*, int, const Tint&);

void OverRun(Uint32* dst, const Uint32* src, int n) {
    if (used == Simd::Plain) {
        for (int i = 0; i < n; ++i)
            Over(dst[i], src[i]);
        return;
    }
    Dispatch<Mode::Over>(dst, src, n, Tint{});
}
} // namespace SoftwarePixel

namespace SoftwareBlit {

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

void Row(Op op, Uint32* d, const Uint32* s, int n, const Tint& t) {
    switch (op) {
    case Op::Copy:
        std::memcpy(d, s, static_cast<std::size_t>(n) * sizeof(Uint32));
        break;
    case Op::Over:
        SoftwarePixel::OverRun(d, s, n);
        break;
    case Op::OverExact:
        SoftwarePixel::PutRun<false, true>(d, s, n, t);
        break;
    case Op::TintCopy:
        SoftwarePixel::PutRun<true, false>(d, s, n, t);
        break;
    case Op::TintOver:
        SoftwarePixel::PutRun<true, true>(d, s, n, t);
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
          const SDL_Rect& clip, SDL_Color mod, Blend blend, const SoftwareTriangles::Hole* holes,
          int holeCount) {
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
            if (!holes) {
                Row(flat, At(target, drawn.x, drawn.y + y), At(picture, sx, sy + y), drawn.w, t);
                continue;
            }
            // The row's pixels outside the holes.
            int runs[SoftwareTriangles::MOST_HOLES + 1][2];
            const int n = SoftwareTriangles::OutsideHoles(holes, holeCount, drawn.y + y, drawn.x, x1, runs);
            for (int i = 0; i < n; ++i)
                Row(flat, At(target, runs[i][0], drawn.y + y), At(picture, sx + runs[i][0] - drawn.x, sy + y),
                    runs[i][1] - runs[i][0] + 1, t);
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

} // namespace SoftwareBlit

} // namespace talom::engine
