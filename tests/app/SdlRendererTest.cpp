// The renderer on small scenes: transforms, sprites, masks, outlines, sorting and the letterbox.
#include "RenderFixture.h"
#include "engine/platform/Log.h"
#include "engine/sdl/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"

#include <cstdlib>
#include <vector>

namespace talom::test {

using namespace talom::engine;

using SdlRenderer = RenderFixture;

const Colour kWhite = Colour::White();
const Rgb kWhitePx{255, 255, 255};

TEST_F(SdlRenderer, RotationTurnsTheRectangleAroundItsPivot) {
    // Upright, the bar covers x 490..590 and y 760..1160. The point 150 above the centre is inside
    // only after the turn, and the one 150 to the right only before it.
    Image* bar = Rect("Bar", {540, 960}, {400, 100}, kWhite);
    bar->transform().localRotation = 90;
    Frames();
    EXPECT_LE(At(540, 960 + 150).Distance(kWhitePx), 2) << "the long side now runs up";
    EXPECT_LE(At(540 + 150, 960).Distance(background), 2) << "and no longer across";
}

TEST_F(SdlRenderer, ScaleAndPivotPlaceTheRectangle) {
    Image* a = Rect("Scaled", {300, 960}, {100, 100}, kWhite);
    // Twice 100 is 200 wide, so the half width is 100: 90 from the centre is inside and 110 is
    // outside.
    a->transform().localScale = {2, 2, 1};
    Image* b = Rect("Pivoted", {800, 960}, {100, 100}, kWhite);
    // With this pivot the position is the bottom-left corner and the box covers 800..900 by
    // 960..1060. A centred pivot would cover (790, 950) as well, which the last check rules out.
    b->transform().pivot = {0, 0};
    Frames();
    EXPECT_LE(At(300 + 90, 960).Distance(kWhitePx), 2);
    EXPECT_LE(At(300 + 110, 960).Distance(background), 2);
    EXPECT_LE(At(800 + 50, 960 + 50).Distance(kWhitePx), 2) << "a bottom-left pivot grows up and right";
    EXPECT_LE(At(800 - 10, 960 - 10).Distance(background), 2);
}

TEST_F(SdlRenderer, ChildrenFollowTheirParentsTransform) {
    Image* parent = Rect("Parent", {540, 960}, {10, 10}, kWhite);
    parent->transform().localRotation = 90;
    // The position is local to the parent, which is only 10 x 10 and so cannot cover the pixel
    // tested. Turned by 90 degrees, (200, 0) becomes (0, 200) and the child lands at (540, 1160).
    Rect("Child", {200, 0}, {40, 40}, Colour(1, 0, 0), parent->gameObject());
    Frames();
    EXPECT_LE(At(540, 960 + 200).Distance({255, 0, 0}), 2) << "(200, 0) turned by 90 degrees is straight up";
}

TEST_F(SdlRenderer, PreserveAspectFitsTheSpriteInsideItsBox) {
    // The demo card is 250 x 350: in a 400 x 100 box it is drawn about 71 wide.
    Image* fit = Rect("Fit", {540, 1400}, {400, 100}, kWhite);
    fit->sprite = "demo/card";
    // The smaller of 400 / 250 and 100 / 350 wins, about 0.286, giving a half width near 36. So 20
    // from the centre is on the card and 120 is off it, while the stretched card reaches 200 to
    // each side.
    fit->preserveAspect = true;
    Image* stretch = Rect("Stretch", {540, 600}, {400, 100}, kWhite);
    stretch->sprite = "demo/card";
    Frames();
    EXPECT_LE(At(540 + 120, 1400).Distance(background), 2);
    EXPECT_GT(At(540 + 20, 1400).Distance(background), 10);
    EXPECT_GT(At(540 + 120, 600).Distance(background), 10);
}

TEST_F(SdlRenderer, AMissingSpriteIsAMagentaPlaceholderReportedOnce) {
    std::vector<std::string> warnings;
    // The sink holds a reference to the local vector, so it must be cleared before the test
    // returns. Messages about anything else are ignored and do not upset the count.
    Log::sink = [&](const std::string& level, const std::string& message) {
        if (message.find("no/such/sprite") != std::string::npos) warnings.push_back(level);
    };
    Log::toStderr = false;
    Image* img = Rect("Missing", {540, 960}, {200, 200}, kWhite);
    img->sprite = "no/such/sprite";
    // Three frames, because a warning repeated on each draw would show up as three entries instead
    // of one.
    Frames(3);
    Log::sink = nullptr;
    Log::toStderr = true;
    EXPECT_LE(At(540, 960).Distance({255, 0, 255}), 2);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SdlRenderer, AnOverridingCanvasDrawsAboveLaterSiblings) {
    Image* top = Rect("Top", {540, 960}, {200, 200}, Colour(1, 0, 0));
    auto* canvas = top->gameObject()->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 5;
    // Same place and size as the red one but created later, so without the override blue would
    // cover red.
    Rect("Later", {540, 960}, {200, 200}, Colour(0, 0, 1));
    Frames();
    EXPECT_LE(At(540, 960).Distance({255, 0, 0}), 2);
    // The order is changed on a scene already drawn: the next frames have to sort again and not
    // keep the earlier order.
    canvas->sortingOrder = -1;
    Frames();
    EXPECT_LE(At(540, 960).Distance({0, 0, 255}), 2);
}

TEST_F(SdlRenderer, OutlinesSurroundImagesAndText) {
    Image* box = Rect("Box", {300, 960}, {100, 100}, kWhite);
    auto* outline = box->gameObject()->AddComponent<Outline>();
    outline->effectColor = Colour(1, 0, 0, 1);
    // The box ends at x = 350, so the pixel at 353 lies outside it but within the 6 units the
    // outline reaches.
    outline->effectDistance = {6, -6};
    auto* label = GameObject::Create("Label");
    label->transform().localPosition = {780, 960};
    label->transform().sizeDelta = {400, 200};
    auto* text = label->AddComponent<Text>();
    text->text = "OUTLINED";
    text->fontSize = 120;
    text->font = FontFace::Display;
    text->color = kWhite;
    auto* textOutline = label->AddComponent<Outline>();
    textOutline->effectColor = Colour(0, 1, 0, 1);
    textOutline->effectDistance = {4, -4};
    Frames();
    EXPECT_LE(At(300 + 53, 960).Distance({255, 0, 0}), 2);
    EXPECT_LE(At(300, 960).Distance(kWhitePx), 2);
    // Where the glyphs fall depends on the font, so the outline and the fill are counted over the
    // label's whole 400 x 200 rectangle instead of being tested at single points.
    EXPECT_GT(CountNear(580, 860, 980, 1060, {0, 255, 0}, 30), 200);
    EXPECT_GT(CountNear(580, 860, 980, 1060, kWhitePx, 30), 500);
}

TEST_F(SdlRenderer, CanvasGroupAlphaAndRoundedCornersBlend) {
    Image* faded = Rect("Faded", {300, 960}, {200, 200}, kWhite);
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* round = Rect("Round", {780, 960}, {200, 200}, kWhite);
    round->cornerRadius = 40;
    Frames();
    Rgb half = At(300, 960);
    // Half white over the background is the mean of the two; the tolerance of 3 leaves room for
    // rounding in the blend.
    EXPECT_NEAR(half.r, (255 + background.r) / 2, 3);
    // The rounding circle's centre is 40 in from both sides, so this point is 59 - 20 = 39 away on
    // each axis, about 55 in all, and beyond the radius of 40.
    EXPECT_LE(At(780 - 99, 960 + 99).Distance(background), 2) << "the corner is cut";
    EXPECT_LE(At(780 - 99, 960).Distance(kWhitePx), 2) << "the edge is not";
}

TEST_F(SdlRenderer, TextAlignmentPlacesTheBlockInItsRectangle) {
    auto label = [](const std::string& name, float y, TextAlign align) {
        auto* o = GameObject::Create(name);
        // Both labels are 1000 wide around x = 540 and so span 40..1040; the ink must stay near
        // one end and leave the rest empty.
        o->transform().localPosition = {540, y};
        o->transform().sizeDelta = {1000, 120};
        auto* t = o->AddComponent<Text>();
        t->text = "IIII";
        t->fontSize = 80;
        t->font = FontFace::Display;
        t->alignment = align;
        t->color = Colour::White();
    };
    label("Left", 1500, TextAlign::MiddleLeft);
    label("Right", 1200, TextAlign::MiddleRight);
    Frames();
    auto ink = [this](float y, float x0, float x1) { return CountNear(x0, y - 60, x1, y + 60, {255, 255, 255}, 60); };
    EXPECT_GT(ink(1500, 40, 240), 100);
    EXPECT_EQ(ink(1500, 300, 1040), 0);
    EXPECT_GT(ink(1200, 840, 1040), 100);
    EXPECT_EQ(ink(1200, 40, 780), 0);
}

TEST_F(SdlRenderer, WordWrapKeepsLinesInsideTheWidth) {
    auto* o = GameObject::Create("Wrapped");
    o->transform().localPosition = {540, 960};
    // The box spans x 390..690 and y 660..1260. The side checks start 2 units outside it, and text
    // left on one line would run past the right edge.
    o->transform().sizeDelta = {300, 600};
    auto* t = o->AddComponent<Text>();
    t->text = "one two three four five six seven eight nine ten";
    t->fontSize = 44;
    t->alignment = TextAlign::UpperLeft;
    t->color = Colour::White();
    Frames();
    auto inkAt = [this](float x0, float x1) { return CountNear(x0, 660, x1, 1260, {255, 255, 255}, 80); };
    EXPECT_GT(inkAt(390, 690), 500);
    EXPECT_EQ(inkAt(0, 388), 0);
    EXPECT_EQ(inkAt(692, 1080), 0);
    // This band lies 110 to 220 below the top of the box, which two lines of size 44 starting
    // there would hardly reach.
    EXPECT_GT(CountNear(390, 1040, 690, 1150, {255, 255, 255}, 80), 100) << "at least three lines, from the top";
}

TEST_F(SdlRenderer, TheFisheyeBendsOnlyTheMiddleOfTheFace) {
    Image* plain = Rect("Plain", {300, 960}, {250, 350}, kWhite);
    plain->sprite = "demo/card";
    Image* bent = Rect("Bent", {780, 960}, {250, 350}, kWhite);
    bent->sprite = "demo/card";
    bent->material().EnableKeyword("FISHEYE_ON");
    // The plain card beside it uses the same sprite and size, so any difference at equal offsets
    // comes from the effect.
    bent->material().SetFloat("_FishEyeUvAmount", 0.3f);
    Frames();
    int middle = 0, rim = 0;
    for (int dy = -60; dy <= 60; dy += 2)
        for (int dx = -60; dx <= 60; dx += 2)
            middle += At(300 + dx, 960 + dy).Distance(At(780 + dx, 960 + dy)) > 24;
    // The outermost pixels (and the card's outline with them) stay where they are.
    for (int dy = -172; dy <= 172; dy += 2) rim += At(300 - 124, 960 + dy).Distance(At(780 - 124, 960 + dy)) > 24;
    // The loops compare 61 x 61 = 3721 points, of which more than 300 must differ. The rim has 173
    // points, one pixel inside the left edge, and at most 7 may differ.
    EXPECT_GT(middle, 300);
    EXPECT_LT(rim, 8);
}

TEST(CanvasView, LetterboxKeepsTheCanvasWholeAndCentred) {
    struct Case {
        int w, h;
        float scale, ox, oy;
    } cases[] = {
        {1080, 1920, 1, 0, 0},
        {540, 960, 0.5f, 0, 0},
        {1920, 1080, 1080 / 1920.f, (1920 - 1080 * (1080 / 1920.f)) / 2, 0},
        {1080, 2400, 1, 0, 240},
        {3240, 5760, 3, 0, 0}, // a high-density screen
    };
    for (const Case& c : cases) {
        // The scale is the smaller of w / 1080 and h / 1920, and the space left is split evenly.
        // For 1920 x 1080 that is 0.5625, a canvas 607.5 wide and 656.25 on either side.
        CanvasView v = CanvasView::Letterbox(c.w, c.h);
        EXPECT_NEAR(v.scale, c.scale, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(v.offsetX, c.ox, 0.01f);
        EXPECT_NEAR(v.offsetY, c.oy, 0.01f);
        for (Vec2 p : {Vec2{0, 0}, Vec2{1080, 1920}, Vec2{300, 760}}) {
            Vec2 back = v.PixelsToCanvas(v.CanvasToPixels().Apply(p));
            EXPECT_NEAR(back.x, p.x, 0.01f);
            EXPECT_NEAR(back.y, p.y, 0.01f);
        }
    }
    CanvasView v = CanvasView::Letterbox(540, 960);
    // Canvas y runs up and window y runs down. The round trips above would also hold if both
    // directions lacked the flip, so one corner is checked on its own.
    Vec2 topLeft = v.CanvasToPixels().Apply({0, 1920});
    EXPECT_NEAR(topLeft.x, 0, 1e-3f);
    EXPECT_NEAR(topLeft.y, 0, 1e-3f) << "the canvas top is the window top";
}

TEST(Assets, FindsFilesUnderTheRootsAndNeverOutsideThem) {
    std::string dir = ::testing::TempDir() + "talom_assets_test";
    std::string file = dir + "/art/x.txt";
    std::system(("mkdir -p " + dir + "/art && echo hi > " + file).c_str());
    // The environment belongs to the whole process, so the variable is unset again below, with a
    // Reset after each change.
    setenv("TALOM_ASSETS_DIR", dir.c_str(), 1);
    Assets::Reset();
    auto found = Assets::Find("art/x.txt");
    ASSERT_TRUE(found);
    // rfind from position 0 can match only at the start, so this asks whether the path begins with
    // the first root.
    EXPECT_EQ(found->rfind(Assets::Roots().front(), 0), 0u) << "the override is searched first";
    EXPECT_NE(found->find("talom_assets_test"), std::string::npos);
    // This path and the absolute one after it both lead to the file just created, so they are
    // refused for their form and not because nothing is there.
    EXPECT_FALSE(Assets::Find("art/../art/x.txt"));
    EXPECT_FALSE(Assets::Find(file));
    EXPECT_FALSE(Assets::Find(""));
    EXPECT_FALSE(Assets::Find("art/none.txt"));
    unsetenv("TALOM_ASSETS_DIR");
    Assets::Reset();
    EXPECT_TRUE(Assets::Find("fonts.json")) << "then the build tree's and the source tree's assets";
}

} // namespace talom::test
