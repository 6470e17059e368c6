#pragma once
// Upright copies of readable ARGB pictures straight into a 32-bit ARGB target, pixel for pixel
// as SDL's software renderer makes them with SDL_RenderCopy (the same source texel for every
// target pixel, 1:1 or stretched by nearest texel, the same clipping, the same blend and
// colour/alpha-mod arithmetic), but with loops made for the two formats: opaque rows copied
// whole, clear texels skipped, the blend four pixels at a time. Sprites, labels and masks of
// the software renderer are drawn this way.
#include "engine/sdl/SoftwareTriangles.h"

#include <SDL.h>

#include <cstdint>

namespace talom::engine {

namespace SoftwareBlit {
// Copies the part `src` of `picture` onto the rectangle `dst` of `target` (its size the
// renderer's whole-pixel size), within `clip`: stretched by nearest texel when the sizes
// differ, tinted by `mod` (the picture's colour and alpha mod), copied or blended. A `src`
// reaching outside the picture is cut to it, as SDL cuts it. False, with nothing drawn, for a
// copy it does not make as SDL would (then SDL must draw it). A 1:1 copy leaves the pixels of
// the `holeCount` holes alone (`holeCount` is read only where `holes` is given).
bool Copy(const ArgbPixels& picture, SDL_Rect src, const ArgbPixels& target, SDL_Rect dst,
          const SDL_Rect& clip, SDL_Color mod, SoftwareTriangles::Blend blend,
          const SoftwareTriangles::Hole* holes = nullptr, int holeCount = 1);
} // namespace SoftwareBlit

// The pixel arithmetic shared by the blit and the triangles: SDL's own, exactly.
namespace SoftwarePixel {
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

// How a picture is tinted: per channel, all three channels alike (a grey or black tint, as an
// outline's), or (the usual fade) only its alpha.
struct Tint {
    unsigned r = 255, g = 255, b = 255, a = 255;
    bool alphaOnly = true;
    bool grey = true;
    static Tint Of(SDL_Color c) {
        return {c.r, c.g, c.b, c.a, c.r == 255 && c.g == 255 && c.b == 255, c.r == c.g && c.g == c.b};
    }
};

// One texel tinted and laid over (or copied onto) one target pixel, as SDL's general blitter
// and its triangles do it (divisions by 255).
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
        } else if (t.grey) {
            s = Div255((s & RGB) * t.r);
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

// The vector instructions the pixel loops use: none, the baseline of the processor's family
// (four pixels at a time; SSE2 on every x86-64), or AVX2 (eight at a time), when it has it.
enum class Simd { Plain, Baseline, Avx2 };
// What the loops use now: the widest the processor has, unless limited.
Simd Vectors();
// Makes the loops use at most `widest` (so that every path can be checked on one machine);
// returns what they used before.
Simd LimitVectors(Simd widest);

// `n` texels tinted (when `Tinted`) and laid over (when `Blended`) or copied onto `n` target
// pixels, each exactly as `Put` does it, several at a time.
template <bool Tinted, bool Blended> void PutRun(Uint32* dst, const Uint32* src, int n, const Tint& t);
// `n` texels laid over `n` target pixels, each exactly as `Over` does it.
void OverRun(Uint32* dst, const Uint32* src, int n);

// One texel laid over one target pixel as SDL's 1:1 blend of an untinted picture does it
// (shifts by 8 for divisions by 255; alpha 0 and 255 taken exactly).
inline void Over(Uint32& dst, Uint32 src) {
    const unsigned a = src >> 24;
    if (a == 255) {
        dst = src;
        return;
    }
    if (a == 0) return;
    const Lanes s = Spread(src), d = Spread(dst);
    const Lanes colour = (((s & RGB) * a) >> 8) & LOW, alpha = static_cast<Lanes>((a * 255) >> 8) << 48;
    dst = Gather((colour | alpha) + (((d * (255 - a)) >> 8) & LOW));
}
} // namespace SoftwarePixel

} // namespace talom::engine
