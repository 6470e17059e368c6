// Our own upright copy puts in the target exactly the pixels SDL's software renderer puts there
// with SDL_RenderCopyF: 1:1 and stretched, blended and copied, tinted and faded, cut by a clip,
// by the target's edges and by the picture's.
#include "engine/sdl/SoftwareBlit.h"

#include "engine/sdl/SoftwareCanvas.h"
#include "engine/sdl/SoftwareDrawCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace talom::engine;
using talom::test::MaxDifference;

namespace {

// Draws the same picture once with SDL_RenderCopyF and once with the engine's own copy, each into
// its own software canvas, and asks for equal pixels with no tolerance. PatternSurface makes the
// picture, and SideBySide holds both canvases and gives both textures the same state. Each case
// clears the canvases, sets blend and tint, draws and compares. The other tests cover the copies
// Blit declines, a hole left out of a 1:1 copy, and smooth stretches made from a sheet that is
// used again.
constexpr int SIDE_W = 400, SIDE_H = 300;

// Fixes the size and the background, so that two cleared canvases start alike and differ
// afterwards by what was drawn.
struct Canvas : talom::test::SoftwareCanvas {
    Canvas() : SoftwareCanvas(SIDE_W, SIDE_H) {}
    void Clear() { SoftwareCanvas::Clear(100); }
};

// A picture with a different colour in every texel and every alpha: runs of clear, runs of
// opaque and soft steps between.
SDL_Surface* PatternSurface(int w, int h) {
    // The caller owns the surface and frees it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Cells of 9 by 7 pixels run through four bands: 0 is clear, 1 is opaque, and 2 and 3
            // take an alpha that changes from pixel to pixel. At (20, 3) the band is 2 and the
            // alpha is (740 + 33) % 256 = 5.
            int band = (x / 9 + y / 7) % 4;
            Uint8 a = band == 0 ? 0 : band == 1 ? 255 : static_cast<Uint8>((x * 37 + y * 11) % 256);
            // The pitch is in bytes and a pixel is four of them, so it is divided by 4 to step
            // through Uint32 rows.
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                SDL_MapRGBA(s->format, static_cast<Uint8>(x * 3 + y), static_cast<Uint8>(x * 7),
                            static_cast<Uint8>(y * 5 + 17), a);
        }
    return s;
}

// One picture in SDL's canvas and in ours, and our copy drawing into ours: each case sets
// both pictures' blend and mods alike, then SDL's copy is held against ours.
struct SideBySide {
    Canvas sdl, ours;
    SDL_Texture* sdlTex = nullptr;
    SDL_Texture* ourTex = nullptr;
    // Declared after the canvases because it is built from the renderer of one of them, and
    // members are made in the order they are declared.
    SoftwareDrawCache cache{ours.renderer};
    explicit SideBySide(SDL_ScaleMode scale) {
        SDL_Surface* picture = PatternSurface(150, 110);
        // An SDL texture belongs to the renderer that made it, so each canvas needs its own
        // texture of the picture.
        sdlTex = MakeReadableTexture(sdl.renderer, picture);
        ourTex = MakeReadableTexture(ours.renderer, picture);
        SDL_FreeSurface(picture);
        for (SDL_Texture* t : {sdlTex, ourTex})
            SDL_SetTextureScaleMode(t, scale);
        // Blit returns false until it has an output surface.
        cache.SetOutput(ours.surface);
    }
    // The body runs before the members are destroyed, so the textures go while their renderers
    // still exist.
    ~SideBySide() {
        SDL_DestroyTexture(sdlTex);
        SDL_DestroyTexture(ourTex);
    }
    // A copy would destroy the same two textures a second time.
    SideBySide(const SideBySide&) = delete;
    SideBySide& operator=(const SideBySide&) = delete;
    // Sets blend, tint and fade on both textures, so that a difference in the pixels comes from
    // the copying and not from the state.
    void Set(SDL_BlendMode blend, SDL_Color mod) {
        for (SDL_Texture* t : {sdlTex, ourTex}) {
            SDL_SetTextureBlendMode(t, blend);
            SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
            SDL_SetTextureAlphaMod(t, mod.a);
        }
    }
};

} // namespace

TEST(SoftwareBlit, CopiesTheSamePixelsAsSdlsSoftwareRenderer) {
    const SDL_Color white{255, 255, 255, 255};
    struct Case {
        const char* what;
        SDL_Rect src;
        SDL_FRect dst;
        SDL_Color mod;
        SDL_BlendMode blend;
        bool clipped;
    };
    // The sizes that differ by one row or column sit at the border between a 1:1 copy and a
    // stretch. The source that starts at -10 and is 170 wide reaches 10 columns past the picture
    // on each side. The copy at (-23, 230) loses 23 columns on the left and 40 rows at the bottom.
    // The copy half a pixel wide has nothing to draw, and Blit must still report it as handled.
    const Case cases[] = {
        {"1:1, blended", {0, 0, 150, 110}, {37, 41, 150, 110}, white, SDL_BLENDMODE_BLEND, false},
        {"1:1 at a fraction of a pixel",
         {0, 0, 150, 110},
         {37.6f, 41.3f, 150.4f, 110.8f},
         white,
         SDL_BLENDMODE_BLEND,
         false},
        {"1:1, copied", {0, 0, 150, 110}, {37, 41, 150, 110}, white, SDL_BLENDMODE_NONE, false},
        {"1:1, faded",
         {0, 0, 150, 110},
         {37, 41, 150, 110},
         {255, 255, 255, 140},
         SDL_BLENDMODE_BLEND,
         false},
        {"1:1, tinted and faded",
         {0, 0, 150, 110},
         {37, 41, 150, 110},
         {200, 90, 30, 200},
         SDL_BLENDMODE_BLEND,
         false},
        {"1:1, an outline's black",
         {0, 0, 150, 110},
         {37, 41, 150, 110},
         {0, 0, 0, 153},
         SDL_BLENDMODE_BLEND,
         false},
        {"1:1, tinted and copied",
         {0, 0, 150, 110},
         {37, 41, 150, 110},
         {90, 255, 200, 77},
         SDL_BLENDMODE_NONE,
         false},
        {"1:1, a part of the picture",
         {20, 13, 61, 70},
         {300, 200, 61, 70},
         white,
         SDL_BLENDMODE_BLEND,
         false},
        {"1:1 within a clip", {0, 0, 150, 110}, {37, 41, 150, 110}, white, SDL_BLENDMODE_BLEND, true},
        {"1:1 over the target's edges",
         {0, 0, 150, 110},
         {-23, 230, 150, 110},
         white,
         SDL_BLENDMODE_BLEND,
         false},
        {"a source reaching past the picture",
         {-10, 5, 170, 100},
         {60, 60, 170, 100},
         white,
         SDL_BLENDMODE_BLEND,
         false},
        {"stretched", {0, 0, 150, 110}, {20, 30, 233, 171}, white, SDL_BLENDMODE_BLEND, false},
        {"shrunk", {0, 0, 150, 110}, {20, 30, 97, 64}, white, SDL_BLENDMODE_BLEND, false},
        {"stretched, copied", {0, 0, 150, 110}, {20, 30, 233, 171}, white, SDL_BLENDMODE_NONE, false},
        {"stretched, tinted",
         {5, 9, 140, 90},
         {20, 30, 233, 171},
         {120, 230, 255, 180},
         SDL_BLENDMODE_BLEND,
         false},
        {"stretched within a clip", {0, 0, 150, 110}, {20, 30, 233, 171}, white, SDL_BLENDMODE_BLEND, true},
        {"shrunk within a clip, faded",
         {0, 0, 150, 110},
         {70, 50, 131, 97},
         {255, 255, 255, 99},
         SDL_BLENDMODE_BLEND,
         true},
        {"stretched over the target's edges, within a clip",
         {0, 0, 150, 110},
         {-40, 150, 303, 171},
         white,
         SDL_BLENDMODE_BLEND,
         true},
        {"stretched over the target's edges, tinted",
         {0, 0, 150, 110},
         {250, -30, 180, 130},
         {255, 40, 255, 255},
         SDL_BLENDMODE_BLEND,
         false},
        {"shrunk by a row", {0, 0, 150, 110}, {20, 30, 150, 109}, white, SDL_BLENDMODE_BLEND, false},
        {"shrunk by a column", {0, 0, 150, 110}, {20, 30, 149, 110}, white, SDL_BLENDMODE_BLEND, false},
        {"stretched by a row", {0, 0, 150, 110}, {20, 30, 150, 111}, white, SDL_BLENDMODE_BLEND, false},
        {"shrunk by a row, copied", {0, 0, 150, 110}, {20, 30, 150, 109}, white, SDL_BLENDMODE_NONE, false},
        {"nothing to draw", {0, 0, 150, 110}, {20, 30, 0.5f, 90}, white, SDL_BLENDMODE_BLEND, false},
    };
    SideBySide two(SDL_ScaleModeNearest);
    // Covers x 61 to 203 and y 57 to 177. It cuts the 1:1 copy on the left and top, and the copy
    // stretched to 233 by 171 on all four sides.
    const SDL_Rect clip{61, 57, 143, 121};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        two.sdl.Clear();
        two.ours.Clear();
        // Set for every case, as a null rectangle also removes the clip left by the case before.
        for (SDL_Renderer* r : {two.sdl.renderer, two.ours.renderer})
            SDL_RenderSetClipRect(r, c.clipped ? &clip : nullptr);
        two.Set(c.blend, c.mod);
        SDL_RenderCopyF(two.sdl.renderer, two.sdlTex, &c.src, &c.dst);
        // SDL may hold drawing commands back in a batch, so they are flushed before the surface is
        // read.
        SDL_RenderFlush(two.sdl.renderer);
        ASSERT_TRUE(two.cache.Blit(two.ourTex, c.src, c.dst));
        long differing = 0;
        EXPECT_EQ(MaxDifference(two.sdl, two.ours, &differing), 0) << differing << " pixels differ";
    }
}

// False from Blit means that nothing was taken on and SDL has to draw the copy. Each refusal here
// comes from one changed condition, and calls that succeed in between show that the rest of the
// setup is good.
TEST(SoftwareBlit, LeavesToSdlWhatItCannotRead) {
    Canvas c;
    SDL_Surface* picture = PatternSurface(40, 40);
    SDL_Texture* readable = MakeReadableTexture(c.renderer, picture);
    SDL_Texture* plain = SDL_CreateTextureFromSurface(c.renderer, picture);
    SDL_FreeSurface(picture);
    const SDL_Rect src{0, 0, 40, 40};
    const SDL_FRect dst{10, 10, 40, 40};
    SoftwareDrawCache cache(c.renderer);
    EXPECT_FALSE(cache.Blit(readable, src, dst)) << "no output surface given";
    cache.SetOutput(c.surface);
    EXPECT_FALSE(cache.Blit(plain, src, dst)) << "a texture whose pixels cannot be read";
    SDL_SetTextureBlendMode(readable, SDL_BLENDMODE_ADD);
    EXPECT_FALSE(cache.Blit(readable, src, dst)) << "a blend of another kind";
    SDL_SetTextureBlendMode(readable, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(readable, SDL_ScaleModeLinear);
    const SDL_FRect stretched{10, 10, 60, 40};
    // The stretched copy covers x 10 to 70, so a mask starting at x 20 cuts its first 10 columns.
    const SDL_Rect mask{20, 0, 100, 100};
    cache.SetMaskClip(&mask);
    EXPECT_FALSE(cache.Blit(readable, src, stretched)) << "a smooth stretch its own mask cuts";
    EXPECT_FALSE(cache.Blit(readable, {-5, 0, 40, 40}, stretched))
        << "a smooth stretch of more than the picture";
    cache.SetMaskClip(nullptr);
    EXPECT_TRUE(cache.Blit(readable, src, stretched)) << "a smooth stretch";
    EXPECT_TRUE(cache.Blit(readable, src, dst)) << "and the same picture 1:1";
    // Back to nearest, so that the scale of the output is the one condition that differs in the
    // next call.
    SDL_SetTextureScaleMode(readable, SDL_ScaleModeNearest);
    SDL_RenderSetScale(c.renderer, 2, 2);
    EXPECT_FALSE(cache.Blit(readable, src, dst)) << "a scaled output";
    // With the scale back at 1 the same call succeeds, which pins the refusal on the scale.
    SDL_RenderSetScale(c.renderer, 1, 1);
    EXPECT_TRUE(cache.Blit(readable, src, dst));
    SDL_DestroyTexture(readable);
    SDL_DestroyTexture(plain);
}

// Calls SoftwareBlit::Copy directly on pixel memory, with no texture or draw cache. The same copy
// is made with and without the hole, and a cleared canvas supplies the pixels expected inside it.
TEST(SoftwareBlit, AOneToOneCopyLeavesTheHolesPixelsAloneAndOnlyThose) {
    // An outline's copy under its face: upright and turned holes, cut by the clip or not, each
    // pixel outside the hole as the copy without it, each inside untouched.
    SDL_Surface* s = PatternSurface(180, 150);
    const ArgbPixels picture{static_cast<Uint32*>(s->pixels), s->w, s->h, s->pitch / 4};
    struct Case {
        SoftwareTriangles::Hole hole;
        SDL_Rect clip;
        SDL_Color mod;
    } cases[] = {
        {{63, 52, 180, 0, 0, 150, 2}, {0, 0, SIDE_W, SIDE_H}, {0, 0, 0, 153}},
        {{60, 50, 180, 0, 0, 150, 0}, {100, 80, 90, 60}, {255, 255, 255, 255}},
        {{150, 40, 120, 60, -40, 90, 1.5f}, {0, 0, SIDE_W, SIDE_H}, {255, 255, 255, 200}},
        {{500, 500, 10, 0, 0, 10, 0}, {0, 0, SIDE_W, SIDE_H}, {0, 0, 0, 153}}, // off the copy
    };
    Canvas with, without, untouched;
    untouched.Clear();
    for (const Case& c : cases) {
        // Both start from the same background, since a blended copy depends on what is already
        // there.
        with.Clear();
        without.Clear();
        const SDL_Rect dst{63, 52, 180, 150};
        for (Canvas* t : {&with, &without}) {
            // The last value is the length of a row in pixels, not in bytes.
            const ArgbPixels target{static_cast<Uint32*>(t->surface->pixels), SIDE_W, SIDE_H,
                                    t->surface->pitch / 4};
            ASSERT_TRUE(SoftwareBlit::Copy(picture, {0, 0, 180, 150}, target, dst, c.clip, c.mod,
                                           SoftwareTriangles::Blend::Blend, t == &with ? &c.hole : nullptr));
        }
        long skipped = 0;
        for (int y = 0; y < SIDE_H; ++y) {
            // An empty span to begin with; Row gives the first and last columns of the hole in
            // this row, both included.
            int first = 0, last = -1;
            const bool any = c.hole.Row(y, first, last);
            for (int x = 0; x < SIDE_W; ++x) {
                const bool in = any && x >= first && x <= last;
                // Counts pixels inside the hole that the copy would have changed, so the hole is
                // seen to make a difference.
                if (in && with.At(x, y) != without.At(x, y)) ++skipped;
                ASSERT_EQ(with.At(x, y), in ? untouched.At(x, y) : without.At(x, y)) << x << "," << y;
            }
        }
        int f = 0, l = -1;
        // Guards against a test that passes because the hole covers nothing. It applies to the
        // cases with no clip whose hole reaches past column 100 on row 100, which leaves out the
        // hole placed off the copy.
        if (c.hole.Row(100, f, l) && l > 100 && c.clip.w == SIDE_W) {
            EXPECT_GT(skipped, 1000);
        }
    }
    SDL_FreeSurface(s);
}

TEST(SoftwareBlit, StretchesSmoothlyAsSdlDoesHoweverTheFrameCutsTheCopy) {
    // SDL stretches a smooth copy into a sheet of its size and copies the sheet 1:1. Ours makes
    // the sheet once for all copies of that size, so a copy cut to a part of the frame is the
    // whole copy's pixels within that part (SDL would stretch the part from its own edge).
    const SDL_Color white{255, 255, 255, 255};
    struct Case {
        const char* what;
        SDL_Rect src;
        SDL_FRect dst;
        SDL_Color mod;
        SDL_BlendMode blend;
        // Null means the copy is not cut. The pointer also serves as the clip rectangle handed to
        // SDL.
        const SDL_Rect* cut;
    };
    // The second rectangle is the whole canvas: a clip is set, but it takes nothing away.
    const SDL_Rect part{61, 57, 143, 121}, wide{0, 0, SIDE_W, SIDE_H};
    const Case cases[] = {
        {"stretched", {0, 0, 150, 110}, {20, 30, 233, 171}, white, SDL_BLENDMODE_BLEND, nullptr},
        {"shrunk, at a fraction of a pixel",
         {0, 0, 150, 110},
         {20.7f, 30.2f, 97.9f, 64.5f},
         white,
         SDL_BLENDMODE_BLEND,
         nullptr},
        {"stretched, copied", {0, 0, 150, 110}, {20, 30, 233, 171}, white, SDL_BLENDMODE_NONE, nullptr},
        {"a part, stretched, tinted",
         {5, 9, 140, 90},
         {20, 30, 233, 171},
         {120, 230, 255, 180},
         SDL_BLENDMODE_BLEND,
         nullptr},
        {"an outline's black",
         {0, 0, 150, 110},
         {20, 30, 160, 118},
         {0, 0, 0, 153},
         SDL_BLENDMODE_BLEND,
         nullptr},
        {"over the target's edges",
         {0, 0, 150, 110},
         {250, -30, 180, 130},
         {255, 40, 255, 255},
         SDL_BLENDMODE_BLEND,
         nullptr},
        {"cut to a part of the frame",
         {0, 0, 150, 110},
         {20, 30, 233, 171},
         white,
         SDL_BLENDMODE_BLEND,
         &part},
        {"shrunk, faded, cut to a part",
         {0, 0, 150, 110},
         {70, 50, 131, 97},
         {255, 255, 255, 99},
         SDL_BLENDMODE_BLEND,
         &part},
        {"over the edges, cut to a part",
         {0, 0, 150, 110},
         {-40, 150, 303, 171},
         white,
         SDL_BLENDMODE_BLEND,
         &part},
        {"within a clip that holds it whole",
         {0, 0, 150, 110},
         {20, 30, 233, 171},
         white,
         SDL_BLENDMODE_BLEND,
         &wide},
    };
    SideBySide two(SDL_ScaleModeLinear);
    Canvas& sdl = two.sdl;
    Canvas& ours = two.ours;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        two.Set(c.blend, c.mod);
        // SDL draws the copy whole; outside the cut, the background is put back.
        sdl.Clear();
        // Drawn without a clip, because SDL given one would stretch the visible part from its own
        // edge and give other pixels.
        SDL_RenderCopyF(sdl.renderer, two.sdlTex, &c.src, &c.dst);
        SDL_RenderFlush(sdl.renderer);
        if (c.cut) {
            // A freshly cleared canvas supplies the background for every pixel outside the cut,
            // which turns SDL's whole copy into the expected cut one.
            Canvas background;
            background.Clear();
            for (int y = 0; y < SIDE_H; ++y)
                for (int x = 0; x < SIDE_W; ++x)
                    if (x < c.cut->x || x >= c.cut->x + c.cut->w || y < c.cut->y || y >= c.cut->y + c.cut->h)
                        static_cast<Uint32*>(sdl.surface->pixels)[y * sdl.surface->pitch / 4 + x] =
                            background.At(x, y);
        }
        // Twice over the same background: the second copy comes from the sheet the first made.
        for (int pass = 0; pass < 2; ++pass) {
            ours.Clear();
            SDL_RenderSetClipRect(ours.renderer, c.cut);
            // The first pass makes the stretched sheet and the second takes it from the cache, and
            // both must match SDL exactly.
            ASSERT_TRUE(two.cache.Blit(two.ourTex, c.src, c.dst));
            SDL_RenderSetClipRect(ours.renderer, nullptr);
            long differing = 0;
            EXPECT_EQ(MaxDifference(sdl, ours, &differing), 0)
                << differing << " pixels differ, pass " << pass;
        }
        // Called after both passes, so that the two copies belong to one frame of the cache.
        two.cache.EndFrame();
    }
}
