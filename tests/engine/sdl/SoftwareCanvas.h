#pragma once
// A software renderer drawing into a surface of its own, for tests that compare what two ways
// of drawing put in the pixels.
#include "engine/sdl/SoftwareBlit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace talom::test {

struct SoftwareCanvas {
    int w, h;
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    SoftwareCanvas(int width, int height)
        : w(width), h(height),
          surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {}
    ~SoftwareCanvas() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;
    Uint32 At(int x, int y) const {
        return static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
    }
    // Bands of colour under every draw; every other band has `oddAlpha` (255: all opaque).
    void Clear(Uint8 oddAlpha = 255) {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        for (int y = 0; y < h; y += 20) {
            SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(40 + y % 160), 90,
                                   static_cast<Uint8>(200 - y % 120), y % 40 ? 255 : oddAlpha);
            SDL_Rect band{0, y, w, 20};
            SDL_RenderFillRect(renderer, &band);
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderFlush(renderer);
    }
};

// The largest channel difference between two canvases of one size, and how many pixels differ.
inline int MaxDifference(const SoftwareCanvas& a, const SoftwareCanvas& b, long* differing = nullptr) {
    int worst = 0;
    long n = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            Uint32 p = a.At(x, y), q = b.At(x, y);
            n += p != q;
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((p >> shift) & 255) -
                                                 static_cast<int>((q >> shift) & 255)));
        }
    if (differing) *differing = n;
    return worst;
}

// Runs `check` once with the pixel loops limited to each width of vectors this processor has
// (none, its family's baseline, AVX2), so that every path is checked on one machine.
template <class Check> void ForEachVectorWidth(Check check) {
    using engine::SoftwarePixel::Simd;
    const Simd widest = engine::SoftwarePixel::LimitVectors(Simd::Avx2);
    for (Simd s : {Simd::Plain, Simd::Baseline, Simd::Avx2}) {
        if (s > widest) break;
        engine::SoftwarePixel::LimitVectors(s);
        SCOPED_TRACE(s == Simd::Plain ? "no vectors" : s == Simd::Baseline ? "baseline vectors" : "AVX2");
        check();
    }
    engine::SoftwarePixel::LimitVectors(widest);
}

} // namespace talom::test
