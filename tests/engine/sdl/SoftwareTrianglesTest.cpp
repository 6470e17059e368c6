// Our own triangle rasteriser draws the pixels SDL's software renderer draws: turned cards,
// tinted and see-through, the card face's ripple at any moment, within a clip, blended or
// copied, and through the draw cache's ready-made pictures.
#include "engine/sdl/SoftwareTriangles.h"

#include "engine/sdl/MeshEffects.h"
#include "engine/sdl/SoftwareBlit.h"
#include "engine/sdl/SoftwareCanvas.h"
#include "engine/sdl/SoftwareDrawCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace talom::engine;

namespace {

// Holds the upright 296 x 408 card around (207.4, 231.7) whole, while the card turned by 101
// degrees reaches past the left side, so drawing cut by the surface's edge is compared too.
constexpr int SIDE_W = 420, SIDE_H = 460;

struct Canvas : talom::test::SoftwareCanvas {
    Canvas() : SoftwareCanvas(SIDE_W, SIDE_H) {}
    // Hides the base's Clear so that the bands at y = 0, 40, 80 and so on have alpha 128.
    // MaxDifference looks at all four channels, so the alpha a draw leaves in the target is
    // checked as well as its colour.
    void Clear() { SoftwareCanvas::Clear(128); }
};

// A picture with a different colour in every texel, soft alpha on its left and a clear hole.
SDL_Surface* PatternSurface(int w, int h) {
    // The caller owns the surface and frees it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With w = 148 the ramp covers the first 37 columns: x = 0 gives 0, x = 18 gives 124,
            // and from x = 37 on it is 255. For w below 4 the condition is false for each x, so
            // nothing is divided by zero.
            Uint8 a = static_cast<Uint8>(x < w / 4 ? 255 * x / (w / 4) : 255);
            // For 148 x 204 this clears columns 61 to 87 and rows 83 to 121. The colour stays
            // under the zero alpha, so a draw that copies instead of blending still writes it.
            if (std::abs(x - w / 2) < w / 10 && std::abs(y - h / 2) < h / 10) a = 0;
            // The pitch is in bytes, hence the division by 4. One texel aside changes green by 7
            // and one texel down changes blue by 5 (both wrapping at 256), more than the tolerance
            // of 2, so a wrongly chosen opaque texel shows up.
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
// Without `ripple` the card is two triangles; with it, the grid that MeshEffects::Build makes for
// the unit square at `time`, each vertex then scaled, turned and moved like a corner. All vertices
// get the one colour `c`, which PlainTriangles relies on.
Mesh CardMesh(float cx, float cy, float w, float h, float degrees, SDL_Color c, const Material* ripple,
              float time) {
    Mesh out;
    float a = degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
    // (u, v) is the place on the card from 0 to 1, and `uv` the place in the picture. They are
    // apart because a rippling mesh brings texture coordinates of its own.
    auto place = [&](float u, float v, Vec2 uv) {
        float x = (u - 0.5f) * w, y = (v - 0.5f) * h;
        SDL_Vertex vx;
        vx.position = {cx + x * cs - y * sn, cy + x * sn + y * cs};
        vx.color = c;
        vx.tex_coord = {uv.x, uv.y};
        return vx;
    };
    if (!ripple) {
        // Top left, top right, bottom left, bottom right. Both triangles share the diagonal from 1
        // to 2, where a pixel drawn by both would be blended twice.
        out.vertices = {place(0, 0, {0, 0}), place(1, 0, {1, 0}), place(0, 1, {0, 1}), place(1, 1, {1, 1})};
        out.indices = {0, 1, 2, 1, 3, 2};
        return out;
    }
    EffectMesh mesh = MeshEffects::Build(*ripple, {0, 0}, {1, 1}, {0, 0}, {1, 1}, time);
    // The mesh's y is turned over to run downwards like the screen's, while its uv is kept as it
    // comes. Vertices keep their order, so the mesh's indices hold for the new list.
    for (const MeshVertex& mv : mesh.vertices)
        out.vertices.push_back(place(mv.position.x, 1 - mv.position.y, mv.uv));
    out.indices = mesh.indices;
    return out;
}

} // namespace

// Each case is drawn by SDL on one canvas and through SoftwareDrawCache::Triangles on the other,
// over the same bands, and the two surfaces are compared.
TEST(SoftwareTriangles, DrawTheSamePixelsAsSdlsSoftwareRenderer) {
    Material ripple;
    ripple.EnableKeyword("ROUNDWAVEUV_ON");
    struct Case {
        const char* what;
        float degrees;
        SDL_Color colour;
        bool rippled;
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
    // A texture belongs to the renderer it was made with, so each canvas needs its own from the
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
        // Set after Clear, which takes the clip away to fill the whole surface. Triangles has no
        // parameter for a clip, so the renderer's state is where it has to come from.
        for (SDL_Renderer* r : {sdl.renderer, ours.renderer})
            SDL_RenderSetClipRect(r, c.clipped ? &clip : nullptr);
        SDL_SetTextureBlendMode(sdlTex, c.blend);
        SDL_SetTextureBlendMode(ourTex, c.blend);
        SDL_RenderGeometry(sdl.renderer, sdlTex, m.vertices.data(), static_cast<int>(m.vertices.size()),
                           m.indices.data(), static_cast<int>(m.indices.size()));
        // SDL queues its draws; without the flush the surface could still hold just the bands when
        // it is compared.
        SDL_RenderFlush(sdl.renderer);
        // False would mean that nothing was drawn and the caller has to do it, so the comparison
        // below would say nothing about the rasteriser.
        ASSERT_TRUE(cache.Triangles(ourTex, m.vertices, m.indices));
        long differing = 0;
        EXPECT_LE(MaxDifference(sdl, ours, &differing), 2) << differing << " pixels differ";
    }
    // Textures go before the canvases do, as destroying a renderer also frees the textures made
    // with it.
    SDL_DestroyTexture(sdlTex);
    SDL_DestroyTexture(ourTex);
}

namespace {
// The plain way to draw the triangles: every pixel of each triangle's box tested on its own
// against the three edges (the top-left rule at the middle of the pixel), its texel found by
// one exact division, SDL's arithmetic spelled out channel by channel.
void PlainTriangles(const ArgbPixels& tex, const ArgbPixels& target, const SDL_Rect& clip,
                    const std::vector<SDL_Vertex>& v, const std::vector<int>& idx, bool blended) {
    using I = std::int64_t;
    // The first vertex's colour is taken for the whole mesh, so `idx` must not be empty and all
    // vertices must share one tint.
    const SDL_Color c = v[idx[0]].color;
    const bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
    // Twice the signed area of the triangle a, b, c. As y runs downwards, it is positive when the
    // corners go clockwise on the screen: (0,0), (2,0), (0,2) gives 4.
    auto cross = [](I ax, I ay, I bx, I by, I cx, I cy) {
        return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    };
    // Rounds towards minus infinity for a positive b, where C++ division rounds towards zero: -7
    // over 4 gives -(10 / 4) = -2, not -1.
    auto floorDiv = [](I a, I b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        I dx[3], dy[3], sx[3], sy[3];
        for (int k = 0; k < 3; ++k) {
            const SDL_Vertex& p = v[idx[t + k]];
            // The position is cut to a whole pixel first and doubled after: 207.4 becomes 207,
            // then 414. In doubled units the middle of pixel x is the whole number 2x + 1, so the
            // edge tests need no fractions.
            dx[k] = static_cast<I>(static_cast<int>(p.position.x)) * 2;
            dy[k] = static_cast<I>(static_cast<int>(p.position.y)) * 2;
            sx[k] = static_cast<int>(p.tex_coord.x * tex.w);
            sy[k] = static_cast<int>(p.tex_coord.y * tex.h);
        }
        // Corners at the highest texel coordinate step back by one, so that a span reaching the
        // picture's far side ends on its last texel: 0 to 97 becomes 0 to 96. Where all three are
        // equal there is no span, and they are left alone.
        for (I* s : {sx, sy}) {
            I lo = std::min({s[0], s[1], s[2]}), hi = std::max({s[0], s[1], s[2]});
            for (int k = 0; k < 3 && hi > lo; ++k)
                if (s[k] == hi) --s[k];
        }
        I area = cross(dx[0], dy[0], dx[1], dy[1], dx[2], dy[2]);
        // A triangle without area covers no pixel, and `area` is the divisor below.
        if (area == 0) continue;
        // The direction is kept before the sign is dropped. A mirrored card has its corners the
        // other way round, and both the edge rule and the weights' sign depend on it.
        const bool cw = area > 0;
        area = std::abs(area);
        // Decides who owns a pixel whose middle lies exactly on an edge. Clockwise, a top edge
        // runs right and a left edge runs up. In an upright card the diagonal runs down in the
        // first triangle and up in the second, so the second alone draws the pixels on it.
        auto topLeft = [cw](I ax, I ay, I bx, I by) {
            return cw ? (ay == by && ax < bx) || by < ay : (ay == by && bx < ax) || ay < by;
        };
        const int x0 = std::max<int>(clip.x, static_cast<int>(std::min({dx[0], dx[1], dx[2]}) / 2));
        // The right and bottom ends are exclusive. The coordinates are even, so halving them loses
        // nothing.
        const int x1 =
            std::min<int>(clip.x + clip.w, static_cast<int>(std::max({dx[0], dx[1], dx[2]}) / 2) + 1);
        const int y0 = std::max<int>(clip.y, static_cast<int>(std::min({dy[0], dy[1], dy[2]}) / 2));
        const int y1 =
            std::min<int>(clip.y + clip.h, static_cast<int>(std::max({dy[0], dy[1], dy[2]}) / 2) + 1);
        for (int y = std::max(y0, 0); y < std::min(y1, target.h); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, target.w); ++x) {
                const I px = 2 * x + 1, py = 2 * y + 1;
                I w[3];
                bool inside = true;
                for (int k = 0; k < 3; ++k) {
                    const int a = (k + 1) % 3, b = (k + 2) % 3;
                    // The weight of corner k comes from the edge opposite it, and the three add up
                    // to `area`. For (0,0), (8,0), (0,8) in doubled units, pixel (1, 0) has its
                    // middle at (3, 1) and weights 32, 24 and 8, together 64.
                    w[k] = cross(dx[a], dy[a], dx[b], dy[b], px, py) * (cw ? 1 : -1);
                    inside = inside && (w[k] > 0 || (w[k] == 0 && topLeft(dx[a], dy[a], dx[b], dy[b])));
                }
                if (!inside) continue;
                // The weighted sum is divided once, so no rounding adds up. With the weights 32,
                // 24, 8 and texel coordinates 0, 3, 0 this is 72 / 64, texel 1. The clamp repeats
                // the border texel where coordinates lie outside the picture.
                const I u =
                    std::clamp<I>(floorDiv(w[0] * sx[0] + w[1] * sx[1] + w[2] * sx[2], area), 0, tex.w - 1);
                const I vv =
                    std::clamp<I>(floorDiv(w[0] * sy[0] + w[1] * sy[1] + w[2] * sy[2], area), 0, tex.h - 1);
                const Uint32 src = tex.pixels[vv * tex.pitch + u];
                Uint32& dst = target.pixels[static_cast<std::ptrdiff_t>(y) * target.pitch + x];
                unsigned sa = src >> 24, sr = (src >> 16) & 255, sg = (src >> 8) & 255, sb = src & 255;
                // Alpha is tinted before the blending below, which must use the tinted value. Each
                // product is cut down, not rounded.
                if (tinted)
                    sr = sr * c.r / 255, sg = sg * c.g / 255, sb = sb * c.b / 255, sa = sa * c.a / 255;
                if (blended) {
                    if (sa < 255) sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
                    const unsigned da = dst >> 24, dr = (dst >> 16) & 255, dg = (dst >> 8) & 255,
                                   db = dst & 255;
                    // Source 200 at alpha 128 over 100 gives 100 + 49 = 149. Both parts are cut
                    // down and together stay within 255, so no channel spills into the next when
                    // packed. `sa` changes last because the colours still need the source's own
                    // alpha.
                    sr += (255 - sa) * dr / 255, sg += (255 - sa) * dg / 255, sb += (255 - sa) * db / 255;
                    sa += (255 - sa) * da / 255;
                }
                dst = sa << 24 | sr << 16 | sg << 8 | sb;
            }
    }
}

// A view of the surface's own memory, not a copy: it is valid while the surface lives, and drawing
// into it changes the surface. The pitch is counted in pixels here, not bytes.
ArgbPixels PixelsOf(SDL_Surface* s) {
    return {static_cast<Uint32*>(s->pixels), s->w, s->h, s->pitch / 4};
}
} // namespace

TEST(SoftwareTriangles, DrawExactlyThePixelsOfThePlainWay) {
    // Cards turned every way at every fraction of a pixel, tinted or not, blended or copied,
    // whole or cut by a clip, mirrored, with texture coordinates past the picture, and
    // rippling: each pixel and texel as the plain per-pixel test finds them.
    Material ripple;
    ripple.EnableKeyword("ROUNDWAVEUV_ON");
    SDL_Surface* picture = PatternSurface(97, 133);
    const ArgbPixels tex = PixelsOf(picture);
    Canvas fast, plain;
    // The seed is fixed, so a failing round comes again on the next run. The generator lives
    // outside the lambda and runs on from one vector width to the next, so each width gets other
    // cards.
    std::mt19937 random(21);
    auto uniform = [&random](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    talom::test::ForEachVectorWidth([&] {
        for (int round = 0; round < 120; ++round) {
            SCOPED_TRACE(round);
            const SDL_Color colours[] = {{255, 255, 255, 255},
                                         {255, 255, 255, 140},
                                         {200, 90, 40, 230},
                                         {0, 0, 0, 153},
                                         {77, 77, 77, 255}};
            const SDL_Color colour = colours[round % 5];
            // The remainders mix the variations: round 13, for instance, is mirrored (13 % 7 is 6)
            // and also has coordinates past the picture (13 % 8 is 5). A negative height reverses
            // the corners' direction.
            const bool blended = round % 4 != 3, rippled = round % 10 == 9;
            const float w = uniform(6, 300), h = uniform(6, 410) * (round % 7 == 6 ? -1.f : 1.f);
            Mesh m = CardMesh(uniform(120, 300), uniform(140, 320), w, h, uniform(-180, 180), colour,
                              rippled ? &ripple : nullptr, uniform(0, 20));
            // Moves u from 0..1 to -0.1..1.2 and v to -0.05..1.15, so texels are asked for on both
            // sides of the picture and the clamping is compared.
            if (round % 8 == 5)
                for (SDL_Vertex& p : m.vertices)
                    p.tex_coord = {p.tex_coord.x * 1.3f - 0.1f, p.tex_coord.y * 1.2f - 0.05f};
            const SDL_Rect clip =
                round % 5 == 4 ? SDL_Rect{80, 60, 190, 230} : SDL_Rect{0, 0, SIDE_W, SIDE_H};
            fast.Clear();
            plain.Clear();
            ASSERT_TRUE(SoftwareTriangles::Draw(tex, PixelsOf(fast.surface), clip, m.vertices.data(),
                                                m.indices.data(), static_cast<int>(m.indices.size()),
                                                blended ? SoftwareTriangles::Blend::Blend
                                                        : SoftwareTriangles::Blend::Copy));
            PlainTriangles(tex, PixelsOf(plain.surface), clip, m.vertices, m.indices, blended);
            long differing = 0;
            // Not one level of difference is allowed, unlike against SDL. A failure leaves just
            // the lambda, so the other widths still run and the vector limit is put back.
            ASSERT_EQ(MaxDifference(fast, plain, &differing), 0) << differing << " pixels differ";
        }
    });
    SDL_FreeSurface(picture);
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
    for (SDL_Color colour : {SDL_Color{255, 255, 255, 255}, SDL_Color{230, 160, 90, 140}}) {
        // The same mesh is used in all three frames: the cache serves a draw that holds still. The
        // second colour makes it another draw, which starts again as unseen.
        Mesh m = CardMesh(200.6f, 210.2f, 180, 240, 13, colour, nullptr, 0);
        long hits = cache.Hits();
        for (int frame = 0; frame < 3; ++frame) {
            ours.Clear();
            // On the first frame the cache has no picture yet and returns false, so the caller
            // must draw the card itself.
            if (!cache.Geometry(ourTex, m.vertices, m.indices)) {
                ASSERT_TRUE(cache.Triangles(ourTex, m.vertices, m.indices));
            }
            SDL_RenderFlush(ours.renderer);
            cache.EndFrame();
        }
        EXPECT_EQ(cache.Hits(), hits + 1) << "made on the second frame, served on the third";
        // `ours` was cleared before each frame, so what is compared is the third frame alone, the
        // one served from the cache.
        sdl.Clear();
        SDL_RenderGeometry(sdl.renderer, sdlTex, m.vertices.data(), 4, m.indices.data(), 6);
        SDL_RenderFlush(sdl.renderer);
        EXPECT_LE(MaxDifference(sdl, ours), 2);
    }
    SDL_DestroyTexture(sdlTex);
    SDL_DestroyTexture(ourTex);
}

// One condition is broken at a time, with the same mesh throughout; the last call, with all of
// them met, shows that the earlier refusals did not come from the mesh.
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
    EXPECT_TRUE(cache.Triangles(readable, m.vertices, m.indices));
    SDL_DestroyTexture(readable);
    SDL_DestroyTexture(plain);
}

TEST(SoftwareTriangles, AHoleLeavesItsPixelsAloneAndOnlyThose) {
    // A turned card drawn with the hole of a card turned alike (an outline's copy under its
    // face), and upright copies with an upright hole: every pixel outside the hole is what the
    // draw without it makes; inside it the target is untouched; the hole keeps `inset` pixels
    // clear of its sides, so what it leaves is wholly inside the shape that will cover it.
    SDL_Surface* picture = PatternSurface(97, 133);
    const ArgbPixels tex = PixelsOf(picture);
    // `untouched` keeps its bare bands to the end and is the reference for pixels inside the hole.
    Canvas with, without, untouched;
    untouched.Clear();
    std::mt19937 random(7);
    auto uniform = [&random](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const bool upright = round % 4 == 0;
        const float cx = uniform(150, 270), cy = uniform(170, 290), w = uniform(60, 260),
                    h = uniform(80, 360);
        const float degrees = upright ? 0 : uniform(-180, 180), inset = uniform(0, 3);
        const SDL_Color colour = round % 2 ? SDL_Color{0, 0, 0, 153} : SDL_Color{255, 255, 255, 255};
        // The drawn card lies up to 4 pixels off the hole's shape either way, so the two outlines
        // do not simply coincide.
        Mesh m = CardMesh(cx + uniform(-4, 4), cy + uniform(-4, 4), w, h, degrees, colour, nullptr, 0);
        // The covering face: the same card where it was, its corners as the hole's shape.
        const float a = degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
        // The top left corner, reached from the centre by half the width and half the height along
        // the turned sides. Upright, with centre (200, 150) and size 100 x 80, it is (150, 110),
        // with sides (100, 0) and (0, 80).
        const Vec2 origin{cx - w / 2 * cs + h / 2 * sn, cy - w / 2 * sn - h / 2 * cs};
        const Vec2 along{w * cs, w * sn}, across{-h * sn, h * cs};
        const SoftwareTriangles::Hole hole(origin.x, origin.y, along.x, along.y, across.x, across.y, inset);
        with.Clear();
        without.Clear();
        const SDL_Rect clip{0, 0, SIDE_W, SIDE_H};
        for (Canvas* c : {&with, &without})
            ASSERT_TRUE(SoftwareTriangles::Draw(tex, PixelsOf(c->surface), clip, m.vertices.data(),
                                                m.indices.data(), static_cast<int>(m.indices.size()),
                                                SoftwareTriangles::Blend::Blend,
                                                c == &with ? &hole : nullptr));
        long inHole = 0;
        const float area = std::fabs(along.x * across.y - along.y * across.x);
        for (int y = 0; y < SIDE_H; ++y) {
            // An empty span to begin with. Row gives the hole's pixels in a row with both ends
            // included.
            int first = 0, last = -1;
            const bool any = hole.Row(y, first, last);
            for (int x = 0; x < SIDE_W; ++x) {
                const bool in = any && x >= first && x <= last;
                if (in) {
                    ++inHole;
                    // The centre is inside the shape, `inset` pixels from every side.
                    const Vec2 p{x + 0.5f - origin.x, y + 0.5f - origin.y};
                    // s and t are the shares of the two sides at which the pixel's middle lies, so
                    // s * w is its distance in pixels from the left side: 25.5 across a card 100
                    // wide gives s = 0.255. The 0.01 below allows for float rounding.
                    const float s = (p.x * across.y - p.y * across.x) / area;
                    const float t = (along.x * p.y - along.y * p.x) / area;
                    ASSERT_GE(s * w, inset - 0.01f) << x << "," << y;
                    ASSERT_LE(s * w, w - inset + 0.01f) << x << "," << y;
                    ASSERT_GE(t * h, inset - 0.01f) << x << "," << y;
                    ASSERT_LE(t * h, h - inset + 0.01f) << x << "," << y;
                }
                ASSERT_EQ(with.At(x, y), in ? untouched.At(x, y) : without.At(x, y)) << x << "," << y;
            }
        }
        // Without this a hole that left out nothing would pass. For 100 x 80 and an inset of 1 it
        // asks for more than 96 * 76 * 0.9, about 6566 pixels.
        EXPECT_GT(inHole, (w - 2 * inset - 2) * (h - 2 * inset - 2) * 0.9f);
    }
    SDL_FreeSurface(picture);
}

TEST(SoftwareTriangles, SeveralHolesLeaveTheirPixelsAloneAndOnlyThose) {
    // The covers above a graphic as its holes: overlapping, touching side by side, one inside
    // another, apart, and off the draw. A turned card (tinted and not) and an upright copy
    // drawn with them: each pixel outside every hole is what the draw without them makes; each
    // pixel inside any of them is untouched.
    using Hole = SoftwareTriangles::Hole;
    struct Case {
        const char* what;
        std::vector<Hole> holes;
    };
    // A hole is a corner, two sides as vectors and the inset. The touching pair meets at x = 150:
    // column 149 belongs to the first and column 150 to the second, with no pixel drawn between
    // them. The one at (900, 900) lies beyond the canvas and must change nothing.
    const Case cases[] = {
        {"two overlapping", {Hole(90, 120, 150, 0, 0, 160, 0), Hole(180, 200, 120, 0, 0, 150, 1)}},
        {"three overlapping, turned",
         {Hole(120, 100, 140, 40, -30, 120, 0.5f), Hole(160, 150, 90, -30, 40, 110, 0),
          Hole(100, 220, 200, 10, -10, 60, 2)}},
        {"touching side by side", {Hole(100, 80, 50, 0, 0, 220, 0), Hole(150, 80, 60, 0, 0, 220, 0)}},
        {"one inside another", {Hole(80, 90, 220, 0, 0, 260, 0), Hole(140, 150, 60, 20, -20, 70, 0)}},
        {"apart, and one off the draw",
         {Hole(90, 110, 40, 0, 0, 200, 0), Hole(250, 130, 30, 10, -10, 180, 0),
          Hole(900, 900, 5, 0, 0, 5, 0)}},
    };
    SDL_Surface* s = PatternSurface(97, 133);
    SDL_Surface* upright = PatternSurface(260, 300);
    const ArgbPixels tex = PixelsOf(s), big = PixelsOf(upright);
    Canvas with, without, untouched;
    untouched.Clear();
    const SDL_Rect clip{0, 0, SIDE_W, SIDE_H};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Hole* holes = c.holes.data();
        const int count = static_cast<int>(c.holes.size());
        // Draw 0 is the turned card untinted, draw 1 the same card tinted, and draw 2 an upright
        // copy through SoftwareBlit::Copy, which takes the same list of holes.
        for (int draw = 0; draw < 3; ++draw) {
            SCOPED_TRACE(draw);
            with.Clear();
            without.Clear();
            for (Canvas* t : {&with, &without}) {
                const Hole* given = t == &with ? holes : nullptr;
                if (draw < 2) {
                    const SDL_Color colour = draw ? SDL_Color{0, 0, 0, 153} : SDL_Color{255, 255, 255, 255};
                    const Mesh m = CardMesh(205.3f, 228.6f, 250, 330, 11, colour, nullptr, 0);
                    ASSERT_TRUE(SoftwareTriangles::Draw(tex, PixelsOf(t->surface), clip, m.vertices.data(),
                                                        m.indices.data(), static_cast<int>(m.indices.size()),
                                                        SoftwareTriangles::Blend::Blend, given, count));
                } else {
                    // Source and destination are both 260 x 300, so the picture is copied texel
                    // for pixel.
                    ASSERT_TRUE(SoftwareBlit::Copy(big, {0, 0, 260, 300}, PixelsOf(t->surface),
                                                   {70, 60, 260, 300}, clip, {255, 255, 255, 230},
                                                   SoftwareTriangles::Blend::Blend, given, count));
                }
            }
            long inside = 0;
            for (int y = 0; y < SIDE_H; ++y)
                for (int x = 0; x < SIDE_W; ++x) {
                    bool in = false;
                    for (const Hole& h : c.holes) {
                        int first = 0, last = -1;
                        in = in || (h.Row(y, first, last) && x >= first && x <= last);
                    }
                    // Counts just the pixels that the draw without holes changed. Where it leaves
                    // the bands as they were, a hole proves nothing.
                    inside += in && with.At(x, y) != without.At(x, y);
                    ASSERT_EQ(with.At(x, y), in ? untouched.At(x, y) : without.At(x, y)) << x << "," << y;
                }
            EXPECT_GT(inside, 1000) << "the holes keep pixels the draw would have changed";
        }
    }
    // Freed at the end because `tex` and `big` point into these surfaces.
    SDL_FreeSurface(s);
    SDL_FreeSurface(upright);
}
