// The software renderer's draw cache: a draw that holds still is served ready-made with the
// same pixels as drawn directly; anything changed (angle, tint, size, a new texture) is not.
#include "engine/sdl/SoftwareDrawCache.h"

#include "engine/sdl/SoftwareCanvas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using talom::engine::SoftwareDrawCache;

namespace {

constexpr int SIDE_W = 400, SIDE_H = 400;

// A canvas of SIDE_W x SIDE_H pixels.
struct Canvas : talom::test::SoftwareCanvas {
    Canvas() : SoftwareCanvas(SIDE_W, SIDE_H) {}
};

// A texture with a different colour in every texel and soft alpha towards one side; readable
// by our own copy when asked.
SDL_Texture* Pattern(SDL_Renderer* r, int w, int h, Uint8 red, bool readable = false) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint8 a = static_cast<Uint8>(x < w / 4 ? 255 * x / (w / 4) : 255);
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                SDL_MapRGBA(s->format, red, static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 5), a);
        }
    SDL_Texture* t = readable ? talom::engine::MakeReadableTexture(r, s) : SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// A quad of w x h pixels around (cx, cy), turned by `degrees`, in two triangles.
std::vector<SDL_Vertex> Turned(float cx, float cy, float w, float h, float degrees, SDL_Color c) {
    float a = degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
    auto at = [&](float x, float y, float u, float v) {
        SDL_Vertex vx;
        vx.position = {cx + x * cs - y * sn, cy + x * sn + y * cs};
        vx.color = c;
        vx.tex_coord = {u, v};
        return vx;
    };
    return {at(-w / 2, -h / 2, 0, 0), at(w / 2, -h / 2, 1, 0), at(-w / 2, h / 2, 0, 1),
            at(w / 2, h / 2, 1, 1)};
}
const std::vector<int> QUAD = {0, 1, 2, 1, 3, 2};

using talom::test::MaxDifference;

class SoftwareDrawCacheTest : public ::testing::Test {
  protected:
    Canvas direct, cached;
    SoftwareDrawCache cache{cached.renderer};
    SoftwareDrawCacheTest() { cache.SetOutput(cached.surface); }

    // One frame on the cached canvas; true when the cache drew the draw.
    bool CachedFrame(const std::function<bool(SDL_Renderer*)>& draw) {
        cached.Clear();
        bool served = draw(cached.renderer);
        SDL_RenderFlush(cached.renderer);
        cache.EndFrame();
        return served;
    }
    void DirectFrame(const std::function<void(SDL_Renderer*)>& draw) {
        direct.Clear();
        draw(direct.renderer);
        SDL_RenderFlush(direct.renderer);
    }
};

} // namespace

TEST_F(SoftwareDrawCacheTest, AHeldStillDrawIsServedReadyMadeWithTheSamePixels) {
    ASSERT_TRUE(cache.enabled()) << "the software renderer uses the cache";
    struct Case {
        const char* what;
        SDL_Color colour;
        float degrees;
        bool moves; // the frames after the first move the draw within its pixels
        bool textured;
    };
    const Case cases[] = {
        {"turned, untinted", {255, 255, 255, 255}, 17, false, true},
        {"turned, tinted and see-through", {200, 120, 60, 153}, -8, false, true},
        {"turned, moving within its pixels", {0, 0, 0, 153}, 5, true, true},
        {"plain colour, turned", {30, 220, 90, 180}, 40, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Texture* directTex = c.textured ? Pattern(direct.renderer, 90, 120, 30) : nullptr;
        SDL_Texture* cachedTex = c.textured ? Pattern(cached.renderer, 90, 120, 30) : nullptr;
        std::vector<SDL_Vertex> first = Turned(200.2f, 190.6f, 180, 240, c.degrees, c.colour);
        // Half of what every corner has left to the next whole pixel, right and down.
        float dx = 1, dy = 1;
        for (const SDL_Vertex& v : first) {
            dx = std::min(dx, std::ceil(v.position.x) - v.position.x);
            dy = std::min(dy, std::ceil(v.position.y) - v.position.y);
        }
        std::vector<SDL_Vertex> later = first;
        if (c.moves) {
            ASSERT_GT(dx * dy, 0.f);
            for (SDL_Vertex& v : later)
                v.position = {v.position.x + dx / 2, v.position.y + dy / 2};
        }
        long hits = cache.Hits();
        // The first sight of a draw is drawn directly by the caller; it is made on the second.
        EXPECT_FALSE(CachedFrame([&](SDL_Renderer* r) {
            if (cache.Geometry(cachedTex, first, QUAD)) return true;
            SDL_RenderGeometry(r, cachedTex, first.data(), 4, QUAD.data(), 6);
            return false;
        }));
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_TRUE(CachedFrame([&](SDL_Renderer*) { return cache.Geometry(cachedTex, later, QUAD); }));
        EXPECT_EQ(cache.Hits(), hits + 2);
        DirectFrame(
            [&](SDL_Renderer* r) { SDL_RenderGeometry(r, directTex, later.data(), 4, QUAD.data(), 6); });
        EXPECT_LE(MaxDifference(direct, cached), 2) << "only blending's rounding may differ";
        if (directTex) SDL_DestroyTexture(directTex);
        if (cachedTex) SDL_DestroyTexture(cachedTex);
    }
}

TEST_F(SoftwareDrawCacheTest, AStretchedTintedCopyIsServedWithTheSamePixels) {
    // A picture SDL must stretch itself is made by SDL and read back; a readable one stretched
    // by nearest texel, or tinted 1:1, is made by hand.
    struct Case {
        const char* what;
        bool readable;
        SDL_FRect dst;
    };
    const Case cases[] = {
        {"stretched smoothly by SDL", false, {31.6f, 40.2f, 250.7f, 301.3f}},
        {"stretched by nearest texel", true, {31.6f, 40.2f, 250.7f, 301.3f}},
        {"tinted 1:1", true, {31.6f, 40.2f, 60.7f, 74.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Texture* directTex = Pattern(direct.renderer, 64, 80, 90, c.readable);
        SDL_Texture* cachedTex = Pattern(cached.renderer, 64, 80, 90, c.readable);
        for (SDL_Texture* t : {directTex, cachedTex}) {
            SDL_SetTextureColorMod(t, 250, 200, 120);
            SDL_SetTextureAlphaMod(t, 200);
            SDL_SetTextureScaleMode(t, c.readable ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        }
        SDL_Rect src{4, 6, 60, 74};
        SDL_Color tint{250, 200, 120, 200};
        EXPECT_FALSE(CachedFrame([&](SDL_Renderer*) { return cache.Copy(cachedTex, src, c.dst, tint); }));
        EXPECT_TRUE(CachedFrame([&](SDL_Renderer*) { return cache.Copy(cachedTex, src, c.dst, tint); }));
        DirectFrame([&](SDL_Renderer* r) { SDL_RenderCopyF(r, directTex, &src, &c.dst); });
        EXPECT_LE(MaxDifference(direct, cached), 2);
        SDL_DestroyTexture(directTex);
        SDL_DestroyTexture(cachedTex);
    }
}

TEST_F(SoftwareDrawCacheTest, ASeeThroughFillIsServedWithTheSamePixels) {
    SDL_FRect dst{20.4f, 30.7f, 350.5f, 300.2f};
    SDL_Color dim{10, 20, 30, 153};
    EXPECT_FALSE(CachedFrame([&](SDL_Renderer*) { return cache.Fill(dst, dim); }));
    EXPECT_TRUE(CachedFrame([&](SDL_Renderer*) { return cache.Fill(dst, dim); }));
    EXPECT_FALSE(CachedFrame([&](SDL_Renderer*) {
        return cache.Fill(dst, {10, 20, 30, 154});
    })) << "another colour is another sheet";
    EXPECT_TRUE(CachedFrame([&](SDL_Renderer*) { return cache.Fill(dst, dim); }));
    DirectFrame([&](SDL_Renderer* r) {
        SDL_SetRenderDrawColor(r, dim.r, dim.g, dim.b, dim.a);
        SDL_RenderFillRectF(r, &dst);
    });
    EXPECT_LE(MaxDifference(direct, cached), 2);
}

TEST_F(SoftwareDrawCacheTest, ATallFillAtWholePixelsIsCopiedInStripsOfAShortSheetWithTheSamePixels) {
    // Larger than the canvas, so a sheet of a quarter million pixels holds only some of its rows.
    const SDL_FRect cases[] = {{0, 0, 1000, 900}, {-3, -40, 1000, 950}, {5, 17, 900, 800}};
    Uint8 alpha = 100;
    for (const SDL_FRect& dst : cases) {
        SCOPED_TRACE(::testing::Message() << dst.x << "," << dst.y << " " << dst.w << "x" << dst.h);
        SDL_Color dim{200, 40, 90, ++alpha}; // a sheet of its own
        const long before = cache.PixelCount();
        EXPECT_FALSE(CachedFrame([&](SDL_Renderer*) { return cache.Fill(dst, dim); }));
        EXPECT_TRUE(CachedFrame([&](SDL_Renderer*) { return cache.Fill(dst, dim); }));
        EXPECT_GT(cache.PixelCount(), before);
        EXPECT_LT(cache.PixelCount() - before, static_cast<long>(dst.w * dst.h) / 2) << "the sheet is short";
        DirectFrame([&](SDL_Renderer* r) {
            SDL_SetRenderDrawColor(r, dim.r, dim.g, dim.b, dim.a);
            SDL_RenderFillRectF(r, &dst);
        });
        EXPECT_LE(MaxDifference(direct, cached), 2);
    }
}

TEST_F(SoftwareDrawCacheTest, AChangedDrawOrANewTextureIsNeverServedStale) {
    SDL_Texture* green = Pattern(cached.renderer, 90, 120, 0);
    SDL_Color white{255, 255, 255, 255};
    auto quad = Turned(200, 200, 180, 240, 12, white);
    auto serve = [&](SDL_Texture* t, const std::vector<SDL_Vertex>& v) {
        return CachedFrame([&](SDL_Renderer*) { return cache.Geometry(t, v, QUAD); });
    };
    serve(green, quad);
    ASSERT_TRUE(serve(green, quad));

    struct Change {
        const char* what;
        std::vector<SDL_Vertex> quad;
    };
    const Change changes[] = {
        {"another angle", Turned(200, 200, 180, 240, 13, white)},
        {"another tint", Turned(200, 200, 180, 240, 12, {255, 255, 255, 128})},
        {"another size", Turned(200, 200, 184, 240, 12, white)},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(serve(green, c.quad)) << "first seen: drawn directly";
    }

    // A texture freed and another made (perhaps at the same address): the old picture is not it.
    SDL_DestroyTexture(green);
    SDL_Texture* red = Pattern(cached.renderer, 90, 120, 255);
    EXPECT_FALSE(serve(red, quad));
    ASSERT_TRUE(serve(red, quad));
    Uint8 r, g, b, a;
    SDL_GetRGBA(cached.At(200, 200), cached.surface->format, &r, &g, &b, &a);
    EXPECT_EQ(r, 255) << "the new texture's pixels are drawn";
    SDL_DestroyTexture(red);
}

TEST_F(SoftwareDrawCacheTest, HoldsNoMoreThanItsBudgetLettingTheLeastRecentGo) {
    SDL_Texture* tex = Pattern(cached.renderer, 40, 40, 0);
    cache.SetBudget(2 * 130 * 130);
    SDL_Color white{255, 255, 255, 255};
    auto quad = [&](float degrees) { return Turned(200, 200, 90, 90, degrees, white); };
    // Three pictures of about 130 x 130 pixels, each held still for two frames.
    for (float degrees : {10.f, 20.f, 30.f}) {
        for (int frame = 0; frame < 2; ++frame)
            CachedFrame([&](SDL_Renderer*) { return cache.Geometry(tex, quad(degrees), QUAD); });
        EXPECT_LE(cache.PixelCount(), 2L * 130 * 130);
    }
    EXPECT_EQ(cache.EntryCount(), 2);
    EXPECT_TRUE(CachedFrame([&](SDL_Renderer*) { return cache.Geometry(tex, quad(30), QUAD); }));
    EXPECT_TRUE(CachedFrame([&](SDL_Renderer*) { return cache.Geometry(tex, quad(20), QUAD); }));
    EXPECT_FALSE(CachedFrame([&](SDL_Renderer*) { return cache.Geometry(tex, quad(10), QUAD); }))
        << "the least recently drawn went first";
    // Not drawn for long, a picture is let go.
    for (int frame = 0; frame < 200; ++frame)
        cache.EndFrame();
    EXPECT_EQ(cache.EntryCount(), 0);
    EXPECT_EQ(cache.PixelCount(), 0);
    SDL_DestroyTexture(tex);
}

TEST_F(SoftwareDrawCacheTest, PicturesComingToRestTogetherAreMadeOverAFewFramesNotAllInOne) {
    // Twelve cards of a hand come to rest in the same frame: only a few of their pictures are
    // made in any one frame, the others drawn directly meanwhile, and in a few frames all are.
    SDL_Texture* tex = Pattern(cached.renderer, 60, 80, 0);
    const SDL_Color white{255, 255, 255, 255};
    std::vector<std::vector<SDL_Vertex>> cards;
    for (int i = 0; i < 12; ++i)
        cards.push_back(Turned(60.f + i * 25, 200, 180, 240, -12.f + i * 2, white));
    auto frame = [&] {
        int served = 0;
        CachedFrame([&](SDL_Renderer* r) {
            for (const auto& v : cards) {
                if (cache.Geometry(tex, v, QUAD))
                    ++served;
                else
                    SDL_RenderGeometry(r, tex, v.data(), 4, QUAD.data(), 6);
            }
            return served > 0;
        });
        return served;
    };
    EXPECT_EQ(frame(), 0) << "first seen: drawn directly";
    long made = 0;
    int frames = 0;
    while (cache.EntryCount() < 12 && frames < 20) {
        const int before = cache.EntryCount();
        const long pixelsBefore = cache.PixelCount();
        frame();
        ++frames;
        made = std::max(made, cache.PixelCount() - pixelsBefore);
        EXPECT_GT(cache.EntryCount(), before) << "every frame makes some";
    }
    EXPECT_EQ(cache.EntryCount(), 12);
    EXPECT_GE(frames, 3) << "not all in one frame";
    EXPECT_LT(made * 2, cache.PixelCount()) << "no frame makes half of them";
    EXPECT_EQ(frame(), 12) << "then all are served ready-made";
    SDL_DestroyTexture(tex);
}
