// Drawing only what changed: the regions found between two frames, and a scene drawn frame by
// frame in regions looking exactly as it does drawn whole.
#include "engine/sdl/RenderFixture.h"

#include "engine/core/Time.h"
#include "engine/sdl/FrameDamage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"

#include <cstring>
#include <vector>

namespace talom::test {

using namespace talom::engine;

namespace {
// One frame of the tracker: the items (id, state, box) in drawing order.
struct Drawn {
    int id;
    std::uint64_t state;
    PixelBox box;
};

std::vector<PixelBox> Compare(FrameDamage& d, const std::vector<Drawn>& frame, int w = 1000, int h = 1000) {
    static int ids[64];
    d.Begin(w, h);
    for (const Drawn& x : frame)
        d.Add(&ids[x.id], x.state, x.box);
    return d.Finish();
}

long Area(const std::vector<PixelBox>& regions) {
    long a = 0;
    for (auto& r : regions)
        a += r.Area();
    return a;
}

bool Covers(const std::vector<PixelBox>& regions, PixelBox box) {
    // Every pixel of `box` lies in some region.
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            bool in = false;
            for (auto& r : regions)
                in = in || (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1);
            if (!in) return false;
        }
    return true;
}
} // namespace

TEST(FrameDamage, FindsWhatChangedAppearedWentOrSwappedPlaces) {
    const PixelBox a{10, 10, 50, 50}, b{30, 30, 80, 80}, c{600, 600, 700, 700}, moved{200, 10, 240, 50};
    const std::vector<Drawn> still = {{0, 1, a}, {1, 2, b}, {2, 3, c}};
    struct Case {
        const char* what;
        std::vector<Drawn> next;
        std::vector<PixelBox> mustCover;
        long atMost;
    } cases[] = {
        {"nothing changed", still, {}, 0},
        {"a changed in place", {{0, 9, a}, {1, 2, b}, {2, 3, c}}, {a}, a.Area()},
        {"a moved", {{0, 9, moved}, {1, 2, b}, {2, 3, c}}, {a, moved}, a.Area() + moved.Area()},
        {"c went away", {{0, 1, a}, {1, 2, b}}, {c}, c.Area()},
        {"d appeared", {{0, 1, a}, {1, 2, b}, {2, 3, c}, {3, 4, moved}}, {moved}, moved.Area()},
        {"a and b swapped order", {{1, 2, b}, {0, 1, a}, {2, 3, c}}, {a.Intersect(b)}, a.Union(b).Area()},
    };
    for (const Case& k : cases) {
        FrameDamage d;
        EXPECT_EQ(Area(Compare(d, still)), 1000L * 1000) << "the first frame is drawn whole";
        std::vector<PixelBox> regions = Compare(d, k.next);
        for (auto& box : k.mustCover)
            EXPECT_TRUE(Covers(regions, box)) << k.what;
        EXPECT_LE(Area(regions), k.atMost) << k.what;
        for (std::size_t i = 0; i < regions.size(); ++i)
            for (std::size_t j = i + 1; j < regions.size(); ++j)
                EXPECT_FALSE(regions[i].Overlaps(regions[j])) << k.what << ": one box each, none drawn twice";
        EXPECT_TRUE(Compare(d, k.next).empty()) << k.what << ": and then it holds still";
    }
}

TEST(FrameDamage, MergesManyRegionsAndDrawsWholeWhenMostChanges) {
    FrameDamage d;
    std::vector<Drawn> grid;
    for (int i = 0; i < 20; ++i)
        grid.push_back({i, 1, {i * 45, 0, i * 45 + 20, 20}});
    Compare(d, grid);
    for (auto& x : grid)
        x.state = 2;
    std::vector<PixelBox> regions = Compare(d, grid);
    EXPECT_LE(regions.size(), FrameDamage::MAX_REGIONS);
    for (auto& x : grid)
        EXPECT_TRUE(Covers(regions, x.box));

    std::vector<Drawn> big = {{0, 1, {0, 0, 900, 900}}};
    Compare(d, big);
    big[0].state = 2;
    regions = Compare(d, big);
    EXPECT_TRUE(d.Full()) << "most of the output changed: one whole redraw";
    EXPECT_EQ(Area(regions), 1000L * 1000);

    Compare(d, big, 500, 500);
    EXPECT_TRUE(d.Full()) << "a new output size is drawn whole";
    d.Invalidate();
    Compare(d, big, 500, 500);
    EXPECT_TRUE(d.Full()) << "and so is lost output";
}

// What is redrawn stays close to what changed: boxes near each other become one, boxes apart
// stay apart (even when they overlap a little), and the whole output is drawn only when that
// costs about as much. Every changed pixel is always redrawn.
TEST(FrameDamage, RedrawsLittleMoreThanWhatChanged) {
    constexpr int W = 1080, H = 1920;
    // A graphic that changes between the two frames: its box before and after.
    struct Change {
        PixelBox before, after;
    };
    auto same = [](PixelBox b) { return Change{b, b}; };
    // Four breathing zombie cards on the board, the hand's strip re-laid out, a loot card flying
    // from the board's middle down into the hand (tilted, so its box is wide).
    const PixelBox zombieA{40, 640, 336, 1048}, zombieB{744, 640, 1040, 1048}, zombieC{40, 1090, 336, 1498},
        zombieD{744, 1090, 1040, 1498}, strip{167, 1608, 913, 1920};
    const std::vector<Change> deal = {same(zombieA), same(zombieB),
                                      same(zombieC), same(zombieD),
                                      same(strip),   {{360, 1180, 700, 1610}, {380, 1230, 720, 1660}}};
    std::vector<Change> labels, dots;
    for (int i = 0; i < 12; ++i) // a row of number labels a few pixels apart
        labels.push_back(same({100 + i * 70, 300, 160 + i * 70, 340}));
    for (int i = 0; i < 40; ++i) // sparks all over the screen
        dots.push_back(same({(i * 397) % (W - 20), (i * 811) % (H - 20), (i * 397) % (W - 20) + 12,
                             (i * 811) % (H - 20) + 12}));
    struct Case {
        const char* what;
        std::vector<Change> changes;
        double most; // the pixels redrawn, at most, per pixel changed
        bool full;
    } cases[] = {
        {"the deal: a flying card, the hand strip and four breathing cards", deal, 1.10, false},
        {"two cards far apart", {same({40, 100, 336, 508}), same({744, 1400, 1040, 1808})}, 1.0, false},
        {"a card slid a little", {{{300, 300, 600, 720}, {320, 310, 620, 730}}}, 1.05, false},
        {"an L: a tall strip meeting a wide one",
         {same({0, 0, 60, 1900}), same({0, 1860, 1080, 1920})},
         1.05,
         false},
        {"a row of labels a few pixels apart", labels, 1.25, false},
        {"sparks all over", dots, 40.0, false},
        {"nearly all of it", {same({0, 0, W, 1700})}, 1.2, true},
    };
    for (const Case& k : cases) {
        FrameDamage d;
        std::vector<Drawn> first = {{0, 1, {0, 0, W, H}}}, second = first; // a still background
        for (std::size_t i = 0; i < k.changes.size(); ++i) {
            first.push_back({static_cast<int>(i) + 1, 1, k.changes[i].before});
            second.push_back({static_cast<int>(i) + 1, 2, k.changes[i].after});
        }
        Compare(d, first, W, H);
        std::vector<PixelBox> regions = Compare(d, second, W, H);
        // Which pixels changed, and which are redrawn.
        std::vector<char> changed(static_cast<std::size_t>(W) * H, 0), redrawn(changed.size(), 0);
        auto mark = [&](std::vector<char>& into, PixelBox b) {
            for (int y = b.y0; y < b.y1; ++y)
                std::fill(into.begin() + y * W + b.x0, into.begin() + y * W + b.x1, 1);
        };
        for (const Change& c : k.changes)
            mark(changed, c.before), mark(changed, c.after);
        for (const PixelBox& r : regions)
            mark(redrawn, r);
        long changedPixels = 0, missed = 0;
        for (std::size_t i = 0; i < changed.size(); ++i)
            changedPixels += changed[i], missed += changed[i] && !redrawn[i];
        EXPECT_EQ(missed, 0) << k.what << ": every changed pixel is redrawn";
        EXPECT_EQ(d.Full(), k.full) << k.what;
        EXPECT_LE(Area(regions), k.most * changedPixels)
            << k.what << ": " << Area(regions) << " pixels redrawn for " << changedPixels << " changed in "
            << regions.size() << " regions";
        EXPECT_LE(regions.size(), FrameDamage::MAX_REGIONS) << k.what;
    }
}

TEST(FrameDamage, AStandInPictureIsDrawnAgainNextFrame) {
    FrameDamage d;
    std::vector<Drawn> frame = {{0, 1, {0, 0, 10, 10}}, {1, 1, {100, 100, 110, 110}}};
    Compare(d, frame);
    EXPECT_TRUE(Compare(d, frame).empty());
    d.MarkProvisional(1);
    std::vector<PixelBox> regions = Compare(d, frame);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_TRUE(Covers(regions, frame[1].box));
    EXPECT_TRUE(Compare(d, frame).empty());
}

// A small scene drawn frame by frame, in regions, matches the same scene drawn whole at every
// step: moves, fades, colour and text changes, a label written out, sorting, masks, outlines, ripples,
// removals.
class PartialRedraw : public RenderFixture {
  protected:
    // Draws this frame in regions, then the same moment whole, and compares every pixel.
    void ExpectSameAsWhole(const char* step) {
        engine->Tick(1.f / 60);
        SDL_Surface* s = platform->surface();
        std::vector<Uint8> partial(static_cast<std::size_t>(s->pitch) * s->h);
        std::memcpy(partial.data(), s->pixels, partial.size());
        platform->renderer().Invalidate();
        platform->DrawFrame(engine->root());
        int worst = 0;
        long over = 0;
        for (int y = 0; y < s->h; ++y) {
            auto* a = reinterpret_cast<const Uint32*>(partial.data() + y * s->pitch);
            auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                int d = 0;
                for (int shift : {0, 8, 16})
                    d = std::max(d, std::abs(int((a[x] >> shift) & 255) - int((b[x] >> shift) & 255)));
                worst = std::max(worst, d);
                over += d > 2;
            }
        }
        EXPECT_EQ(over, 0) << step << ": " << over << " pixels differ, by up to " << worst;
    }
};

TEST_F(PartialRedraw, EveryStepLooksAsDrawnWhole) {
    // Each step is drawn twice, in regions and then whole: both see the same pictures only if
    // a sprite's new size is made in the frame that asks for it.
    platform->renderer().sprites().SetMakeInFrame(true);
    Image* back = Rect("Back", {540, 960}, {1000, 1800}, Colour(0.2f, 0.3f, 0.4f));
    Image* card = Rect("Card", {300, 1200}, {300, 420}, Colour::White());
    card->sprite = "demo/card";
    Image* star = Rect("Star", {700, 700}, {200, 200}, Colour::White());
    star->sprite = "demo/star";
    auto* label = GameObject::Create("Label");
    label->transform().localPosition = {540, 400, 0};
    label->transform().sizeDelta = {600, 120};
    auto* text = label->AddComponent<Text>();
    text->text = "Gas Station";
    text->fontSize = 80;
    label->AddComponent<Outline>();
    auto* viewport = Rect("Viewport", {540, 1600}, {400, 150}, Colour(0, 0, 0, 0.3f));
    viewport->gameObject()->AddComponent<RectMask>();
    Image* inside = Rect("Inside", {0, 0}, {300, 300}, Colour(0.9f, 0.6f, 0.1f), viewport->gameObject());
    (void)back;
    ExpectSameAsWhole("the first frame");
    ExpectSameAsWhole("nothing moved");

    card->transform().localPosition = {420, 1100, 0};
    ExpectSameAsWhole("the card moved over the star's neighbourhood");
    card->transform().localRotation = 12;
    card->transform().localScale = {1.2f, 1.2f, 1};
    ExpectSameAsWhole("the card turned and grew");
    star->color = Colour(1, 1, 1, 0.4f);
    ExpectSameAsWhole("the star faded");
    text->text = "Police Station";
    ExpectSameAsWhole("the label changed");
    text->visibleCharacters = 6;
    ExpectSameAsWhole("the label is written out in part");
    text->visibleCharacters = -1;
    ExpectSameAsWhole("and whole again");
    auto* canvas = star->gameObject()->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 3;
    star->transform().localPosition = {480, 1150, 0};
    ExpectSameAsWhole("the star rose above the card");
    inside->transform().localPosition = {120, 40, 0};
    ExpectSameAsWhole("the masked child moved inside its viewport");
    card->material().EnableKeyword("ROUNDWAVEUV_ON");
    for (int i = 0; i < 3; ++i)
        ExpectSameAsWhole("the card ripples");
    card->fillAmount = 0.5f;
    ExpectSameAsWhole("half the card is shown");
    GameObject::Destroy(star->gameObject());
    ExpectSameAsWhole("the star is gone");
    ExpectSameAsWhole("and the picture holds");
}

TEST_F(PartialRedraw, AStandInIsReplacedByTheExactPictureOnceTheWorkerHasDrawnIt) {
    Rect("Back", {540, 960}, {1000, 1800}, Colour(0.2f, 0.3f, 0.4f));
    Image* star = Rect("Star", {540, 960}, {100, 100}, Colour::White());
    star->sprite = "demo/star";
    Frames(20);
    SpriteCache& cache = platform->renderer().sprites();
    cache.HoldWorker(true); // a slow picture
    star->transform().sizeDelta = {400, 400};
    Frames(); // held still: the new size is asked of the worker, the small one stands in
    ASSERT_EQ(cache.Pending(), 1);
    // Every frame the stand-in is drawn again (it is only provisional) until the exact picture
    // comes; then the regions drawn match the whole scene drawn afresh.
    const long before = platform->framesPresented();
    Frames(3);
    EXPECT_EQ(platform->framesPresented(), before + 3) << "frames keep coming while it is drawn";
    cache.HoldWorker(false);
    cache.WaitForWorker();
    Frames(2);
    EXPECT_EQ(cache.Pending(), 0);
    ExpectSameAsWhole("the exact picture replaced the stand-in");
    const long settled = platform->framesPresented();
    Frames(5);
    EXPECT_EQ(platform->framesPresented(), settled) << "and then nothing more to draw";
}

TEST_F(PartialRedraw, AStillSceneIsNotDrawnAgain) {
    Rect("Box", {540, 960}, {400, 400}, Colour(1, 0, 0));
    Frames(2);
    const long presented = platform->framesPresented();
    Frames(10);
    EXPECT_EQ(platform->framesPresented(), presented) << "nothing changed: nothing drawn";
    EXPECT_EQ(platform->renderer().RedrawnPixels(), 0);
}

} // namespace talom::test
