// Skipping what an opaque picture above hides: the same pixels as drawing everything, less work.
#include "engine/sdl/Occlusion.h"

#include "engine/sdl/RenderFixture.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace talom::test {

using namespace talom::engine;

namespace {
// A copy of the output's pixels.
std::vector<Uint32> Pixels(SDL_Surface* s) {
    std::vector<Uint32> out(static_cast<std::size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.data() + static_cast<std::ptrdiff_t>(y) * s->w,
                    static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                    static_cast<std::size_t>(s->w) * 4);
    return out;
}

// How many pixels differ between two copies.
long Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    long n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// True when the pixel square [x, x + 1] x [y, y + 1] lies inside the shape, `margin` pixels in.
bool SquareInside(const OpaqueShape& s, int x, int y, float margin) {
    const Vec2 a = s.along, b = s.across;
    const float cross = a.x * b.y - a.y * b.x;
    for (Vec2 p : {Vec2{float(x), float(y)}, Vec2{x + 1.f, float(y)}, Vec2{float(x), y + 1.f},
                   Vec2{x + 1.f, y + 1.f}}) {
        const Vec2 d = p - s.origin;
        // Distances to the four edges, in pixels.
        const float u = (d.x * b.y - d.y * b.x) / cross, v = (a.x * d.y - a.y * d.x) / cross;
        const float wa = std::fabs(cross) / std::hypot(b.x, b.y),
                    wb = std::fabs(cross) / std::hypot(a.x, a.y);
        if (u * wa < margin || (1 - u) * wa < margin || v * wb < margin || (1 - v) * wb < margin)
            return false;
    }
    return true;
}

// A picture of w x h pixels, opaque but for `holeAlpha` in the given box.
SDL_Surface* Picture(int w, int h, SDL_Rect hole, Uint8 holeAlpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFF336699u);
    SDL_FillRect(s, &hole, static_cast<Uint32>(holeAlpha) << 24 | 0x336699u);
    return s;
}
} // namespace

TEST(Occlusion, TheLargestOpaqueRectangleOfAPicture) {
    struct Case {
        const char* what;
        SDL_Rect hole;
        Uint8 holeAlpha;
        SDL_Rect expected;
    };
    const Case cases[] = {
        {"all opaque", {0, 0, 0, 0}, 0, {0, 0, 40, 30}},
        {"a see-through band on the right", {30, 0, 10, 30}, 0, {0, 0, 30, 30}},
        {"a band at alpha 254 counts as see-through", {0, 0, 40, 4}, 254, {0, 4, 40, 26}},
        {"a hole in the middle leaves the widest side", {10, 8, 4, 4}, 0, {14, 0, 26, 30}},
        {"nothing opaque", {0, 0, 40, 30}, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* s = Picture(40, 30, c.hole, c.holeAlpha);
        SDL_Rect r = OpaqueInterior(s);
        SDL_FreeSurface(s);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.w, c.expected.w);
        EXPECT_EQ(r.h, c.expected.h);
    }
}

TEST(Occlusion, OnlyWhatIsSurelyUnderACoverIsHiddenAndTheRestComesInFewRectangles) {
    const PixelBox region{5, 3, 305, 203};
    const OpaqueShape turned{{120, 20}, {120, 40}, {-50, 150}};
    const PixelBox held{20, 150, 90, 200};
    const PixelBox mask{0, 0, 200, 400};
    Occlusion occ;
    occ.Begin(region);
    occ.Cover(turned, mask);
    occ.Cover(held);
    std::vector<PixelBox> open;
    occ.Open(region, open);
    std::vector<int> hits(static_cast<std::size_t>(300) * 200, 0);
    for (const PixelBox& r : open) {
        ASSERT_FALSE(r.Empty());
        ASSERT_TRUE(r.Intersect(region).Area() == r.Area()) << "open parts stay in the region";
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                ++hits[static_cast<std::size_t>(y - region.y0) * 300 + (x - region.x0)];
    }
    long hidden = 0;
    for (int y = region.y0; y < region.y1; ++y)
        for (int x = region.x0; x < region.x1; ++x) {
            int n = hits[static_cast<std::size_t>(y - region.y0) * 300 + (x - region.x0)];
            ASSERT_LE(n, 1) << "open parts do not overlap, at " << x << "," << y;
            if (n == 1) continue;
            ++hidden;
            bool inHeld = x >= held.x0 && x < held.x1 && y >= held.y0 && y < held.y1;
            bool inTurned = x + 1 <= mask.x1 && SquareInside(turned, x, y, Occlusion::SAFETY);
            ASSERT_TRUE(inHeld || inTurned) << "hidden but not under a cover, at " << x << "," << y;
        }
    EXPECT_GT(hidden, 4000) << "the turned cover hides most of its tiles";
    EXPECT_LT(open.size(), 40u) << "rows of the same span are merged";

    // A box over hidden tiles only has no open part; one beside the covers is open whole.
    occ.Open({22, 164, 84, 194}, open);
    EXPECT_TRUE(open.empty());
    occ.Open({250, 10, 300, 60}, open);
    long area = 0;
    for (const PixelBox& r : open)
        area += r.Area();
    EXPECT_GE(area, 50L * 50);
}

using OcclusionScene = RenderFixture;

// Every stack is drawn twice, all of it and with what is hidden skipped, whole and again after
// its top picture moves (a region drawn again): the pixels must be the same.
TEST_F(OcclusionScene, EveryStackDrawsTheSamePixelsAsDrawingAll) {
    struct Case {
        const char* what;
        std::function<Image*(GameObject*)> build; // builds the stack, returns the picture that moves
        bool hides;                               // something opaque hides what is under it
        bool borrows = false;                     // the top picture borrows the picture of another size
    };
    auto card = [this](GameObject* root, Vec2 pos, float turn, Colour tint) {
        Image* c = Rect("Card", pos, {250, 350}, tint, root);
        c->sprite = "demo/card";
        c->transform().localRotation = turn;
        return c;
    };
    const Colour opaque = Colour::White();
    const Case cases[] = {
        {"an opaque card over the background",
         [&](GameObject* r) {
             return card(r, {540, 960}, 0, opaque);
         },
         true},
        {"a half-transparent card",
         [&](GameObject* r) {
             return card(r, {540, 960}, 0, Colour(1, 1, 1, 0.5f));
         },
         false},
        {"a card in a see-through tint",
         [&](GameObject* r) {
             return card(r, {540, 960}, 0, Colour(1, 0.6f, 0.4f, 0.93f));
         },
         false},
        {"a card in an opaque tint",
         [&](GameObject* r) {
             return card(r, {540, 960}, 0, Colour(0.5f, 0.8f, 1, 1));
         },
         true},
        {"a turned card",
         [&](GameObject* r) {
             return card(r, {531.3f, 947.6f}, 23, opaque);
         },
         true},
        {"a fan of turned cards",
         [&](GameObject* r) {
             Image* top = nullptr;
             for (int i = 0; i < 5; ++i)
                 top = card(r, {340.f + i * 100, 700.f + std::abs(i - 2) * -20.f}, 12.f - i * 6, opaque);
             return top;
         },
         true},
        {"an opaque card under a label",
         [&](GameObject* r) {
             card(r, {540, 960}, 0, opaque);
             auto* label = GameObject::Create("Label", r);
             label->transform().localPosition = {540, 960};
             label->transform().sizeDelta = {240, 120};
             auto* text = label->AddComponent<Text>();
             text->text = "HIDDEN?";
             text->fontSize = 60;
             text->color = Colour(1, 0.9f, 0.2f, 1);
             label->AddComponent<Outline>()->effectColor = Colour(0, 0, 0, 1);
             return card(r, {700, 1000}, 0, opaque);
         },
         true},
        {"rounded rectangles, upright and turned",
         [&](GameObject* r) {
             Image* a = Rect("Round", {400, 900}, {300, 220}, Colour(0.9f, 0.3f, 0.2f, 1), r);
             a->cornerRadius = 40;
             Image* b = Rect("Turned", {620, 1040}, {300, 220}, Colour(0.2f, 0.8f, 0.3f, 1), r);
             b->cornerRadius = 50;
             b->transform().localRotation = -31;
             return b;
         },
         true},
        {"bent card faces: a swelling middle and a ripple",
         [&](GameObject* r) {
             Image* swell = card(r, {420, 960}, 0, opaque);
             swell->material().EnableKeyword("FISHEYE_ON");
             swell->material().SetFloat("_FishEyeUvAmount", 0.8f);
             Image* ripple = card(r, {660, 1000}, 9, opaque);
             ripple->material().EnableKeyword("ROUNDWAVEUV_ON");
             ripple->material().SetFloat("_RoundWaveSpeed", 0); // held still: both draws see one ripple
             return ripple;
         },
         true},
        {"outlined cards, upright and bent: the face hides its own outline's copies",
         [&](GameObject* r) {
             Image* plain = card(r, {420, 960}, 0, opaque);
             Image* bent = card(r, {640, 1010}, -8, opaque);
             bent->material().EnableKeyword("FISHEYE_ON");
             bent->material().SetFloat("_FishEyeUvAmount", 0.5f);
             for (Image* c : {plain, bent}) {
                 auto* outline = c->gameObject()->AddComponent<Outline>();
                 outline->effectColor = Colour(0, 0, 0, 0.6f);
                 outline->effectDistance = {3, -3};
             }
             return bent;
         },
         true},
        {"one sprite at two sizes, outlined: the second borrows the first's picture, stretched and turned",
         [&](GameObject* r) {
             // The turned one's size is made first; the upright one, drawn last, borrows it.
             Image* turned = Rect("Card", {700, 980}, {280, 392}, opaque, r);
             turned->transform().localRotation = -11;
             Image* upright = Rect("Card", {560, 1000}, {300, 420}, opaque, r);
             for (Image* c : {upright, turned}) {
                 c->sprite = "demo/card";
                 auto* outline = c->gameObject()->AddComponent<Outline>();
                 outline->effectColor = Colour(0, 0, 0, 0.6f);
                 outline->effectDistance = {3, -3};
             }
             return upright;
         },
         true, true},
        {"a stretched card cut by its mask",
         [&](GameObject* r) {
             Image* under = Rect("Card", {400, 900}, {270, 378}, opaque, r);
             under->sprite = "demo/card";
             Image* clip = Rect("Viewport", {560, 980}, {220, 180}, Colour(1, 1, 1, 0.2f), r);
             clip->gameObject()->AddComponent<RectMask>();
             Image* big = Rect("Card", {20, 10}, {300, 420}, opaque, clip->gameObject());
             big->sprite = "demo/card";
             return big;
         },
         true, true},
        {"a card clipped by a mask",
         [&](GameObject* r) {
             Image* clip = Rect("Viewport", {540, 960}, {200, 160}, Colour(1, 1, 1, 0.2f), r);
             clip->gameObject()->AddComponent<RectMask>();
             return card(clip->gameObject(), {30, 20}, 7, opaque);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new renderer for each stack: which size of a picture is made and which borrows it,
        // and for how long, is then the same with and without hiding.
        TearDown(), SetUp();
        SdlRenderer& drawer = platform->renderer();
        // Ready-made pictures blend within rounding of drawing directly: both ways make the same
        // ones in the same frames (hidden graphics ask for none, so no frame's share may run out).
        drawer.drawCache().SetMakingBudget(1L << 30);
        auto* root = GameObject::Create("Stack");
        // Under every stack: see-through bands and stars, so a pixel drawn wrong shows.
        for (int i = 0; i < 6; ++i)
            Rect("Band", {540, 600.f + i * 130}, {1000, 90}, Colour(0.2f * i, 0.5f, 1 - 0.15f * i, 0.85f),
                 root);
        for (int i = 0; i < 4; ++i) {
            Image* star =
                Rect("Star", {300.f + i * 160, 800.f + i * 90}, {180, 180}, Colour(1, 1, 1, 0.9f), root);
            star->sprite = "demo/star";
        }
        Image* top = c.build(root);
        const Vec3 home = top->transform().localPosition;
        std::vector<Uint32> whole[2], moved[2];
        long written[2] = {0, 0};
        for (int hiding = 0; hiding < 2; ++hiding) {
            drawer.SetOcclusion(hiding == 1);
            top->transform().localPosition = home;
            // Twice whole: the second time the ready-made pictures of the first are used.
            for (int pass = 0; pass < 2; ++pass) {
                drawer.Invalidate();
                Frames();
            }
            written[hiding] = drawer.WrittenPixels();
            if (c.borrows) {
                EXPECT_TRUE(drawer.sprites().LastWasStandIn());
            }
            whole[hiding] = Pixels(platform->surface());
            top->transform().localPosition = home + Vec3(Vec2{37, -23});
            Frames();
            EXPECT_FALSE(drawer.LastRegions().empty());
            moved[hiding] = Pixels(platform->surface());
        }
        EXPECT_EQ(Differing(whole[0], whole[1]), 0);
        EXPECT_EQ(Differing(moved[0], moved[1]), 0);
        if (c.hides)
            EXPECT_LT(written[1], written[0]) << "the hidden pixels are not written";
        else
            EXPECT_EQ(written[1], written[0]) << "nothing see-through hides anything";
        GameObject::Destroy(root);
        Frames();
        drawer.SetOcclusion(true);
    }
}

TEST_F(OcclusionScene, AFirstFrameWithOneSpriteAtTwoSizesIsTheSameWithOrWithoutHiding) {
    // The first size asked for is made at once and the other borrows it for a while: working
    // out what hides what must not change which one that is.
    std::vector<Uint32> first[2];
    for (int hiding = 0; hiding < 2; ++hiding) {
        if (hiding == 1) TearDown(), SetUp(); // a new renderer, nothing made yet
        platform->renderer().SetOcclusion(hiding == 1);
        Image* under = Rect("Under", {540, 960}, {200, 280}, Colour::White());
        under->sprite = "demo/card";
        Image* over = Rect("Over", {600, 990}, {250, 350}, Colour::White());
        over->sprite = "demo/card";
        Frames();
        first[hiding] = Pixels(platform->surface());
    }
    EXPECT_EQ(Differing(first[0], first[1]), 0);
}

TEST_F(OcclusionScene, APictureHiddenWholeIsLeftOutAndShowsOnceUncovered) {
    SdlRenderer& drawer = platform->renderer();
    Image* shown = Rect("Icon", {540, 400}, {200, 200}, Colour::White());
    shown->sprite = "demo/icon";
    Image* hidden = Rect("Star", {540, 960}, {200, 200}, Colour::White());
    hidden->sprite = "demo/star";
    Image* cover = Rect("Cover", {540, 960}, {400, 400}, Colour(0.3f, 0.3f, 0.3f, 1));
    Frames();
    EXPECT_EQ(drawer.HiddenGraphics(), 1);
    EXPECT_LE(At(540, 960).Distance({77, 77, 77}), 1);

    // A turned cover hides it too, two pixels in from its edges.
    cover->transform().localRotation = 30;
    Frames();
    EXPECT_EQ(drawer.HiddenGraphics(), 1);

    cover->transform().localPosition = {540, 1500};
    Frames();
    EXPECT_EQ(drawer.HiddenGraphics(), 0);
    EXPECT_GT(At(540, 960).Distance(background), 30) << "the star shows where the cover was";
    EXPECT_LE(At(540, 1500).Distance({77, 77, 77}), 1);

    // See-through, the cover hides nothing.
    cover->color = Colour(0.3f, 0.3f, 0.3f, 0.98f);
    cover->transform().localPosition = {540, 960};
    Frames();
    EXPECT_EQ(drawer.HiddenGraphics(), 0);
}

TEST_F(OcclusionScene, ACardShownForTheFirstTimeHidesWhatIsUnderItInItsFirstFrame) {
    // Its picture is made in that frame, before what hides what is worked out.
    std::vector<Uint32> first[2];
    long written[2] = {0, 0};
    for (int hiding = 0; hiding < 2; ++hiding) {
        TearDown(), SetUp(); // a new renderer: no picture made yet
        platform->renderer().SetOcclusion(hiding == 1);
        for (int i = 0; i < 4; ++i) {
            Image* star = Rect("Star", {380.f + i * 100, 900.f + i * 40}, {180, 180}, Colour(1, 1, 1, 0.9f));
            star->sprite = "demo/star";
        }
        Image* card = Rect("Card", {540, 960}, {300, 420}, Colour::White());
        card->sprite = "demo/card";
        card->transform().localRotation = 9;
        auto* outline = card->gameObject()->AddComponent<Outline>();
        outline->effectColor = Colour(0, 0, 0, 0.6f);
        outline->effectDistance = {3, -3};
        Frames();
        first[hiding] = Pixels(platform->surface());
        written[hiding] = platform->renderer().WrittenPixels();
    }
    EXPECT_EQ(Differing(first[0], first[1]), 0);
    EXPECT_LT(written[1], written[0] - 4 * 200L * 300)
        << "the stars and the outline's copies under the card are left out";
}

} // namespace talom::test
