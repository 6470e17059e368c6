// Our own triangle rasteriser draws the pixels SDL's software renderer draws: turned cards,
// tinted and see-through, the card face's ripple at any moment, within a clip, blended or
// copied, and through the draw cache's ready-made pictures.
#include "engine/sdl/SoftwareTriangles.h"

#include "SoftwareCanvas.h"
#include "engine/sdl/MeshEffects.h"
#include "engine/sdl/SoftwareDrawCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace talom::engine;

namespace {

// Leaves room around an upright 296 x 408 card centred at (207.4, 231.7), which spans about 59 to
// 355 across and 28 to 436 down. Turned by 23 or 101 degrees, the same card runs past the canvas
// edges, so those cases also exercise cutting at the border.
constexpr int kW = 420, kH = 460;

// Both sides of a comparison must start from the same background, because see-through texels let
// it into the result. Fixing the size and the clear value here keeps them equal.
struct Canvas : talom::test::SoftwareCanvas {
    Canvas() : SoftwareCanvas(kW, kH) {}
    void Clear() { SoftwareCanvas::Clear(128); }
};

// A picture with a different colour in every texel, soft alpha on its left and a clear hole.
SDL_Surface* PatternSurface(int w, int h) {
    // The caller owns the surface and frees it once its textures are made.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Alpha climbs over the left quarter. With w = 148 the ramp is 37 texels wide: x = 0
            // gives 0, x = 18 gives 124, and from x = 37 on it is 255. When w is below 4 the test
            // is never true, so the division by zero is not reached.
            Uint8 a = static_cast<Uint8>(x < w / 4 ? 255 * x / (w / 4) : 255);
            if (std::abs(x - w / 2) < w / 10 && std::abs(y - h / 2) < h / 10) a = 0;
            // The pitch is in bytes, hence the division by 4 to step in 32-bit pixels. The colour
            // products wrap at 256, but odd factors keep them distinct over 256 neighbouring
            // texels, so sampling one texel off shows up as a difference.
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                SDL_MapRGBA(s->format, static_cast<Uint8>(x * 3), static_cast<Uint8>(x * 7),
                            static_cast<Uint8>(y * 5), a);
        }
    return s;
}

using talom::test::MaxDifference;

// A card of w x h pixels around (cx, cy), turned by `degrees`, as the grid of a material.
struct Mesh {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};
// Without a ripple the card is a plain quad of 4 vertices and 6 indices, and `time` is unused.
// With one, the effect's grid is built over a unit square and each vertex then goes through the
// same placement.
Mesh CardMesh(float cx, float cy, float w, float h, float degrees, SDL_Color c, const Material* ripple,
              float time) {
    Mesh out;
    float a = degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
    // Takes u and v from 0 to 1 with (0, 0) at the top left, and turns about the card's centre.
    // Since y grows downwards, positive degrees turn clockwise. Unturned, (0, 0) of a 296 x 408
    // card lands 148 left of and 204 above the centre.
    auto place = [&](float u, float v, Vec2 uv) {
        float x = (u - 0.5f) * w, y = (v - 0.5f) * h;
        SDL_Vertex vx;
        vx.position = {cx + x * cs - y * sn, cy + x * sn + y * cs};
        vx.color = c;
        vx.tex_coord = {uv.x, uv.y};
        return vx;
    };
    if (!ripple) {
        out.vertices = {place(0, 0, {0, 0}), place(1, 0, {1, 0}), place(0, 1, {0, 1}), place(1, 1, {1, 1})};
        // The two triangles share the diagonal from top right to bottom left, where a gap or a
        // doubly blended pixel would show.
        out.indices = {0, 1, 2, 1, 3, 2};
        return out;
    }
    EffectMesh mesh = MeshEffects::Build(*ripple, {0, 0}, {1, 1}, {0, 0}, {1, 1}, time);
    // The grid's y is flipped before placing, while its texture coordinates pass through
    // unchanged.
    for (const MeshVertex& mv : mesh.vertices)
        out.vertices.push_back(place(mv.position.x, 1 - mv.position.y, mv.uv));
    out.indices = mesh.indices;
    return out;
}

} // namespace

// Each case draws one mesh twice, through SDL_RenderGeometry on one canvas and through the cache's
// Triangles on the other, then compares the pixels.
TEST(SoftwareTriangles, DrawTheSamePixelsAsSdlsSoftwareRenderer) {
    Material ripple;
    ripple.EnableKeyword("ROUNDWAVEUV_ON");
    struct Case {
        const char* what;
        float degrees;
        SDL_Color colour;
        bool rippled;
        // Read only when `rippled` is set.
        float time;
        SDL_BlendMode blend;
        bool clipped;
    };
    const Case cases[] = {
        {"upright edge to edge", 0, {255, 255, 255, 255}, false, 0, SDL_BLENDMODE_BLEND, false},
        {"turned a little", 7.3f, {255, 255, 255, 255}, false, 0, SDL_BLENDMODE_BLEND, false},
        {"turned the other way, tinted, see-through",
         -11.f,
         {200, 120, 60, 153},
         false,
         0,
         SDL_BLENDMODE_BLEND,
         false},
        {"a quarter turn and more", 101.f, {255, 255, 255, 255}, false, 0, SDL_BLENDMODE_BLEND, false},
        {"turned and copied, not blended", 23.f, {255, 255, 255, 255}, false, 0, SDL_BLENDMODE_NONE, false},
        {"tinted and copied", 23.f, {90, 255, 200, 77}, false, 0, SDL_BLENDMODE_NONE, false},
        {"within a clip", 14.f, {255, 255, 255, 255}, false, 0, SDL_BLENDMODE_BLEND, true},
        {"rippling, upright", 0, {255, 255, 255, 255}, true, 0.37f, SDL_BLENDMODE_BLEND, false},
        {"rippling, turned", -6.f, {255, 255, 255, 255}, true, 1.9f, SDL_BLENDMODE_BLEND, false},
        {"rippling, faded", 4.f, {255, 255, 255, 120}, true, 12.25f, SDL_BLENDMODE_BLEND, false},
        {"rippling within a clip", 9.f, {255, 255, 255, 255}, true, 3.1f, SDL_BLENDMODE_BLEND, true},
    };
    Canvas sdl, ours;
    SDL_Surface* picture = PatternSurface(148, 204);
    // A texture belongs to the renderer that made it, so each canvas needs its own, both from the
    // same picture.
    SDL_Texture* sdlTex = SDL_CreateTextureFromSurface(sdl.renderer, picture);
    SDL_Texture* ourTex = MakeReadableTexture(ours.renderer, picture);
    SDL_FreeSurface(picture);
    // Declared after the canvases, so it is destroyed before the renderer it was given.
    SoftwareDrawCache cache(ours.renderer);
    cache.SetOutput(ours.surface);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh m =
            CardMesh(207.4f, 231.7f, 296, 408, c.degrees, c.colour, c.rippled ? &ripple : nullptr, c.time);
        sdl.Clear();
        ours.Clear();
        SDL_Rect clip{60, 90, 230, 170};
        // The null rectangle matters too: it lifts the clip a previous case left on the renderer.
        for (SDL_Renderer* r : {sdl.renderer, ours.renderer})
            SDL_RenderSetClipRect(r, c.clipped ? &clip : nullptr);
        SDL_SetTextureBlendMode(sdlTex, c.blend);
        SDL_SetTextureBlendMode(ourTex, c.blend);
        SDL_RenderGeometry(sdl.renderer, sdlTex, m.vertices.data(), static_cast<int>(m.vertices.size()),
                           m.indices.data(), static_cast<int>(m.indices.size()));
        // SDL may queue geometry, so the surface is complete only after the flush.
        SDL_RenderFlush(sdl.renderer);
        ASSERT_TRUE(cache.Triangles(ourTex, m.vertices, m.indices));
        long differing = 0;
        // Small rounding differences of up to 2 are accepted. The call fills `differing` before
        // the failure message is put together.
        EXPECT_LE(MaxDifference(sdl, ours, &differing), 2) << differing << " pixels differ";
    }
    SDL_DestroyTexture(sdlTex);
    SDL_DestroyTexture(ourTex);
}

TEST(SoftwareTriangles, TheDrawCacheMakesItsReadyPicturesWithTheSamePixels) {
    // A picture our rasteriser can read is made by hand into the cache; served from there it
    // matches SDL's direct draw.
    Canvas sdl, ours;
    SDL_Surface* picture = PatternSurface(90, 120);
    SDL_Texture* sdlTex = SDL_CreateTextureFromSurface(sdl.renderer, picture);
    SDL_Texture* ourTex = MakeReadableTexture(ours.renderer, picture);
    SDL_FreeSurface(picture);
    SDL_SetTextureBlendMode(sdlTex, SDL_BLENDMODE_BLEND);
    SoftwareDrawCache cache(ours.renderer);
    cache.SetOutput(ours.surface);
    // The second colour expects a hit of its own, so a picture made for one tint must not be
    // served for another.
    for (SDL_Color colour : {SDL_Color{255, 255, 255, 255}, SDL_Color{230, 160, 90, 140}}) {
        Mesh m = CardMesh(200.6f, 210.2f, 180, 240, 13, colour, nullptr, 0);
        // The counter runs on across colours, so each round measures from its own starting value.
        long hits = cache.Hits();
        for (int frame = 0; frame < 3; ++frame) {
            ours.Clear();
            // False means nothing was served from the cache, and the caller has to draw the mesh
            // itself.
            if (!cache.Geometry(ourTex, m.vertices, m.indices)) {
                ASSERT_TRUE(cache.Triangles(ourTex, m.vertices, m.indices));
            }
            SDL_RenderFlush(ours.renderer);
            // The cache counts by frames: without this call the three passes would not be seen as
            // separate ones.
            cache.EndFrame();
        }
        EXPECT_EQ(cache.Hits(), hits + 1) << "made on the second frame, served on the third";
        sdl.Clear();
        SDL_RenderGeometry(sdl.renderer, sdlTex, m.vertices.data(), 4, m.indices.data(), 6);
        SDL_RenderFlush(sdl.renderer);
        // The canvas was cleared before each frame, so what is compared here is the third frame
        // alone, the one served from the cache.
        EXPECT_LE(MaxDifference(sdl, ours), 2);
    }
    SDL_DestroyTexture(sdlTex);
    SDL_DestroyTexture(ourTex);
}

// Triangles returns false when it cannot draw, leaving the caller to do so. Each refusal is
// provoked singly, with the other conditions met.
TEST(SoftwareTriangles, WithoutKnownOutputPixelsTheCallerDraws) {
    Canvas c;
    SDL_Surface* picture = PatternSurface(40, 40);
    SDL_Texture* readable = MakeReadableTexture(c.renderer, picture);
    SDL_Texture* plain = SDL_CreateTextureFromSurface(c.renderer, picture);
    SDL_FreeSurface(picture);
    Mesh m = CardMesh(100, 100, 80, 80, 10, {255, 255, 255, 255}, nullptr, 0);
    SoftwareDrawCache cache(c.renderer);
    EXPECT_FALSE(cache.Triangles(readable, m.vertices, m.indices)) << "no output surface given";
    cache.SetOutput(c.surface);
    EXPECT_FALSE(cache.Triangles(plain, m.vertices, m.indices)) << "a texture whose pixels cannot be read";
    SDL_RenderSetScale(c.renderer, 2, 2);
    EXPECT_FALSE(cache.Triangles(readable, m.vertices, m.indices)) << "a scaled output";
    SDL_RenderSetScale(c.renderer, 1, 1);
    // Same texture and mesh as the refused calls: with the scale back at 1 it succeeds, so a
    // refusal does not stick.
    EXPECT_TRUE(cache.Triangles(readable, m.vertices, m.indices));
    SDL_DestroyTexture(readable);
    SDL_DestroyTexture(plain);
}
