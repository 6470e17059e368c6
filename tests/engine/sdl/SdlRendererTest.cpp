// The renderer on small scenes: transforms, sprites, masks, outlines, sorting and the letterbox.
#include "engine/sdl/RenderFixture.h"

#include "engine/core/Input.h"
#include "engine/platform/Log.h"
#include "engine/sdl/Assets.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace talom::test {

using namespace talom::engine;

using SdlRenderer = RenderFixture;

// Builds small scenes on a canvas 1080 wide and 1920 tall, with y growing upwards, runs frames
// through the SDL renderer and judges the picture by its pixels. A scene is set up first, Frames
// draws it, and then At samples one point while Count and CountNear count pixels in a box. Colours
// are compared with a tolerance, and glyph tests ask for amounts of ink, not exact shapes. The
// caching tests also read texture counts through platform->renderer(). The last two tests need no
// scene: they check the letterbox arithmetic and the asset lookup directly.
const Colour WHITE = Colour::White();
// WHITE as it is read back from a frame: At returns byte channels, while the scene takes a Colour.
const Rgb WHITE_PX{255, 255, 255};

// Unturned, the bar would cover x 340 to 740 and y 910 to 1010. After a quarter turn about its
// centre it covers x 490 to 590 and y 760 to 1160, so (540, 1110) turns white and (690, 960) goes
// back to the background.
TEST_F(SdlRenderer, RotationTurnsTheRectangleAroundItsPivot) {
    Image* bar = Rect("Bar", {540, 960}, {400, 100}, WHITE);
    bar->transform().localRotation = 90;
    Frames();
    EXPECT_LE(At(540, 960 + 150).Distance(WHITE_PX), 2) << "the long side now runs up";
    EXPECT_LE(At(540 + 150, 960).Distance(background), 2) << "and no longer across";
}

// Scaling by 2 about the centre makes the first square cover x 200 to 400, so 390 is inside and
// 410 outside; unscaled it would end at 350. The second square has its position at its bottom-left
// corner and covers x 800 to 900 and y 960 to 1060. The point (790, 950) would be inside it if the
// pivot were the centre.
TEST_F(SdlRenderer, ScaleAndPivotPlaceTheRectangle) {
    Image* a = Rect("Scaled", {300, 960}, {100, 100}, WHITE);
    a->transform().localScale = {2, 2, 1};
    Image* b = Rect("Pivoted", {800, 960}, {100, 100}, WHITE);
    b->transform().pivot = {0, 0};
    Frames();
    EXPECT_LE(At(300 + 90, 960).Distance(WHITE_PX), 2);
    EXPECT_LE(At(300 + 110, 960).Distance(background), 2);
    EXPECT_LE(At(800 + 50, 960 + 50).Distance(WHITE_PX), 2) << "a bottom-left pivot grows up and right";
    EXPECT_LE(At(800 - 10, 960 - 10).Distance(background), 2);
}

// The parent is 10 pixels wide so that it cannot reach the sampled point itself. A child that
// ignored the parent's rotation would be centred at (740, 960) and leave (540, 1160) empty.
TEST_F(SdlRenderer, ChildrenFollowTheirParentsTransform) {
    Image* parent = Rect("Parent", {540, 960}, {10, 10}, WHITE);
    parent->transform().localRotation = 90;
    Rect("Child", {200, 0}, {40, 40}, Colour(1, 0, 0), parent->gameObject());
    Frames();
    EXPECT_LE(At(540, 960 + 200).Distance({255, 0, 0}), 2) << "(200, 0) turned by 90 degrees is straight up";
}

// The press is queued and no release follows, so the first button is still held when the frame is
// read. The second button gets no pointer at all, and its look comes from SetInteractable alone.
TEST_F(SdlRenderer, AButtonShowsItsPressedAndDisabledLook) {
    Image* pressed = Rect("Pressed", {300, 960}, {200, 200}, WHITE);
    pressed->gameObject()->AddComponent<Button>();
    Image* disabled = Rect("Disabled", {780, 960}, {200, 200}, WHITE);
    disabled->gameObject()->AddComponent<Button>()->SetInteractable(false);
    // Queued before Frames so that the frames take it in. The point is the centre of the first
    // button, and the second one begins at x 680, well away from it.
    Input::QueuePointerDown({300, 960}); // held down over the first button
    Frames();
    Rgb held = At(300, 960);
    EXPECT_LT(held.r, 240) << "a held button is drawn darker";
    // The two bounds together ask for a tint: 255 would mean no change, and a value below 150
    // would be far darker than a pressed look.
    EXPECT_GT(held.r, 150);
    EXPECT_GT(At(780, 960).Distance(WHITE_PX), 20) << "a disabled button is drawn in its disabled tint";
}

// Fitting to the height of 100 gives a width of 250 / 350 * 100, about 71, so the card reaches
// some 36 pixels either side of x 540. The point 20 to the right is inside it and the point 120 to
// the right is not, while the stretched card reaches 200 either side and covers both.
TEST_F(SdlRenderer, PreserveAspectFitsTheSpriteInsideItsBox) {
    // The demo card is 250 x 350: in a 400 x 100 box it is drawn about 71 wide.
    Image* fit = Rect("Fit", {540, 1400}, {400, 100}, WHITE);
    fit->sprite = "demo/card";
    fit->preserveAspect = true;
    Image* stretch = Rect("Stretch", {540, 600}, {400, 100}, WHITE);
    stretch->sprite = "demo/card";
    Frames();
    // The card's own colours are not assumed anywhere here: a point counts as covered when it
    // differs from the background.
    EXPECT_LE(At(540 + 120, 1400).Distance(background), 2);
    EXPECT_GT(At(540 + 20, 1400).Distance(background), 10);
    EXPECT_GT(At(540 + 120, 600).Distance(background), 10);
}

TEST_F(SdlRenderer, PngSpritesAreDrawnWithTheirOwnPixels) {
    // A 4 x 2 PNG: left half green, right half blue, in an asset folder of the test's own.
    std::string dir = ::testing::TempDir() + "talom_png_sprite_" + std::to_string(::getpid());
    // A sprite name is looked up under the art folder of a root, so test/halves needs
    // art/test/halves.png. The process id in the folder name keeps test processes running side by
    // side apart.
    std::system(("mkdir -p " + dir + "/art/test").c_str());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_Rect left{0, 0, 2, 2}, right{2, 0, 2, 2};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir + "/art/test/halves.png").c_str()), 0);
    SDL_FreeSurface(s);
    // The root is added before the first frame that draws the sprite, so its first lookup already
    // sees the new folder.
    Assets::AddRoot(dir);
    Image* img = Rect("Halves", {540, 960}, {400, 200}, WHITE);
    img->sprite = "test/halves";
    Frames();
    // Stretched to 400 pixels, each of the four texel columns is 100 wide. The samples at x 390
    // and 690 are the middles of the first and last columns, far from the seam at 540 where
    // smoothing could mix green and blue.
    EXPECT_LE(At(540 - 150, 960).Distance({0, 255, 0}), 2);
    EXPECT_LE(At(540 + 150, 960).Distance({0, 0, 255}), 2);
}

// Each picture lies exactly over a red square. If the renderer left out the red square under a
// picture that lets it through, the background would show where the expected colour has red in it.
TEST_F(SdlRenderer, OnlyAnOpaquePictureAtFullAlphaHidesWhatIsUnderIt) {
    // Two PNGs of 64 x 64: one wholly green, one green with a see-through right half.
    std::string dir = ::testing::TempDir() + "talom_opaque_sprite_" + std::to_string(::getpid());
    std::system(("mkdir -p " + dir + "/art/test").c_str());
    for (bool holed : {false, true}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
        SDL_Rect right{32, 0, 32, 64};
        // SDL_FillRect writes the pixels without blending, so the zero alpha replaces the green of
        // the right half.
        if (holed) SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 0, 0));
        ASSERT_EQ(IMG_SavePNG(s, (dir + (holed ? "/art/test/holed.png" : "/art/test/solid.png")).c_str()), 0);
        SDL_FreeSurface(s);
    }
    Assets::AddRoot(dir);
    // The colours expected in the middle of the left and right halves. At half alpha, green over
    // red gives 255 * 0.5 in both channels, about 128.
    struct Case {
        const char* sprite;
        float alpha;
        Rgb left, right; // drawn over red
    };
    const Case cases[] = {
        {"test/solid", 1, {0, 255, 0}, {0, 255, 0}},
        {"test/solid", 0.5f, {128, 128, 0}, {128, 128, 0}},
        {"test/holed", 1, {0, 255, 0}, {255, 0, 0}},
    };
    // The pairs are centred at x 200, 400 and 600 and are 64 wide, so they do not touch one
    // another.
    float x = 200;
    for (const Case& c : cases) {
        // Created before its picture at the same place and size, so sibling order puts it
        // underneath.
        Rect("Under", {x, 960}, {64, 64}, Colour(1, 0, 0, 1));
        Image* img = Rect("Picture", {x, 960}, {64, 64}, Colour(1, 1, 1, c.alpha));
        img->sprite = c.sprite;
        x += 200;
    }
    Frames(4); // drawn directly, then ready-made
    // Starts again from the first pair, because the samples walk along the cases in the order they
    // were placed.
    x = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sprite) + " at alpha " + std::to_string(c.alpha));
        EXPECT_LE(At(x - 16, 960).Distance(c.left), 3);
        EXPECT_LE(At(x + 16, 960).Distance(c.right), 3);
        x += 200;
    }
}

// The missing name is met in three frames, yet one warning is expected, so the failed lookup has
// to be remembered from frame to frame.
TEST_F(SdlRenderer, AMissingSpriteIsAMagentaPlaceholderReportedOnce) {
    std::vector<std::string> warnings;
    // Messages that do not name this sprite are ignored, so other logging cannot upset the count.
    // The lambda holds a reference to the local vector and must be taken off before the test
    // returns.
    Log::sink = [&](const std::string& level, const std::string& message) {
        if (message.find("no/such/sprite") != std::string::npos) warnings.push_back(level);
    };
    // Keeps the warning that is expected here out of the test output.
    Log::toStderr = false;
    Image* img = Rect("Missing", {540, 960}, {200, 200}, WHITE);
    img->sprite = "no/such/sprite";
    Frames(3);
    // The log is put back before the checks, so the tests that follow log as usual whatever the
    // outcome.
    Log::sink = nullptr;
    Log::toStderr = true;
    EXPECT_LE(At(540, 960).Distance({255, 0, 255}), 2);
    EXPECT_EQ(warnings.size(), 1u);
}

// Both files exist and are found, but neither can be decoded. They must end like a missing sprite:
// a magenta square and one warning each.
TEST_F(SdlRenderer, DamagedSpriteFilesArePlaceholdersNotCrashes) {
    std::string dir = ::testing::TempDir() + "talom_damaged_art_" + std::to_string(::getpid());
    std::system(("mkdir -p " + dir + "/art/bad").c_str());
    // The name says SVG, but the content has no markup at all.
    std::system(("printf 'not a picture at all' > " + dir + "/art/bad/garbage.svg").c_str());
    // The file holds the PNG signature and two more bytes, so it looks like a PNG at its start and
    // ends before the first chunk.
    std::system(("printf '\\211PNG\\r\\n\\032\\n\\0\\0' > " + dir + "/art/bad/truncated.png").c_str());
    Assets::AddRoot(dir);
    int warnings = 0;
    // Adds one for every message that names a file of the bad folder, whatever its level.
    Log::sink = [&](const std::string&, const std::string& m) {
        warnings += m.find("bad/") != std::string::npos;
    };
    Log::toStderr = false;
    // (An SVG of no size is refused the same way, but SDL_image leaks a little on it, which the
    // sanitizer runs would report.)
    const char* names[] = {"bad/garbage", "bad/truncated"};
    for (int i = 0; i < 2; ++i) {
        // The squares are centred at x 200 and 540 and are 200 wide, which leaves a gap between
        // them.
        Image* img = Rect(names[i], {200.f + 340 * i, 960}, {200, 200}, WHITE);
        img->sprite = names[i];
    }
    Frames(2);
    Log::sink = nullptr;
    Log::toStderr = true;
    for (int i = 0; i < 2; ++i)
        EXPECT_LE(At(200.f + 340 * i, 960).Distance({255, 0, 255}), 2) << names[i];
    // Two files over two frames: a warning per file, not one per file and frame.
    EXPECT_EQ(warnings, 2);
}

// Both squares cover the same place, so the colour in the middle tells which was drawn last. By
// sibling order alone it would be the blue one.
TEST_F(SdlRenderer, AnOverridingCanvasDrawsAboveLaterSiblings) {
    Image* top = Rect("Top", {540, 960}, {200, 200}, Colour(1, 0, 0));
    auto* canvas = top->gameObject()->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 5;
    Rect("Later", {540, 960}, {200, 200}, Colour(0, 0, 1));
    Frames();
    EXPECT_LE(At(540, 960).Distance({255, 0, 0}), 2);
    // The same canvas now sorts below the default order, and the second Frames shows that a change
    // made after the first drawing is taken in.
    canvas->sortingOrder = -1;
    Frames();
    EXPECT_LE(At(540, 960).Distance({0, 0, 255}), 2);
}

// The box ends at x 350 and its outline is 6 wide, so x 353 lies in the outline. The centre must
// stay white, which shows that the outline is drawn under the face. For the text, both colours are
// counted over the label's whole rectangle, x 580 to 980 and y 860 to 1060.
TEST_F(SdlRenderer, OutlinesSurroundImagesAndText) {
    Image* box = Rect("Box", {300, 960}, {100, 100}, WHITE);
    auto* outline = box->gameObject()->AddComponent<Outline>();
    outline->effectColor = Colour(1, 0, 0, 1);
    outline->effectDistance = {6, -6};
    auto* label = GameObject::Create("Label");
    label->transform().localPosition = {780, 960};
    label->transform().sizeDelta = {400, 200};
    auto* text = label->AddComponent<Text>();
    text->text = "OUTLINED";
    text->fontSize = 120;
    text->font = FontFace::Display;
    text->color = WHITE;
    auto* textOutline = label->AddComponent<Outline>();
    textOutline->effectColor = Colour(0, 1, 0, 1);
    textOutline->effectDistance = {4, -4};
    Frames();
    EXPECT_LE(At(300 + 53, 960).Distance({255, 0, 0}), 2);
    EXPECT_LE(At(300, 960).Distance(WHITE_PX), 2);
    // The counts are low limits, so the test does not hang on the exact shape of the glyphs.
    EXPECT_GT(CountNear(580, 860, 980, 1060, {0, 255, 0}, 30), 200);
    EXPECT_GT(CountNear(580, 860, 980, 1060, WHITE_PX, 30), 500);
}

// Half alpha over the background gives the mean of white and the background. The rounded square
// covers x 680 to 880 and y 860 to 1060, and its top-left corner is an arc of radius 40 around
// (720, 1020). The point (681, 1059) is about 55 from that centre, so it is cut away, while (681,
// 960) on the straight side is kept.
TEST_F(SdlRenderer, CanvasGroupAlphaAndRoundedCornersBlend) {
    Image* faded = Rect("Faded", {300, 960}, {200, 200}, WHITE);
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* round = Rect("Round", {780, 960}, {200, 200}, WHITE);
    round->cornerRadius = 40;
    Frames();
    Rgb half = At(300, 960);
    EXPECT_NEAR(half.r, (255 + background.r) / 2, 3);
    EXPECT_LE(At(780 - 99, 960 + 99).Distance(background), 2) << "the corner is cut";
    EXPECT_LE(At(780 - 99, 960).Distance(WHITE_PX), 2) << "the edge is not";
}

// After the turn the shape covers x 440 to 640 and y 760 to 1160. The point (540, 1150) would be
// background if it were not turned. The corner arc is centred at (500, 1100) with radius 60, and
// the sampled (442, 1158) is about 82 away from it, so it is outside.
TEST_F(SdlRenderer, ATurnedRoundedRectKeepsItsRoundCorners) {
    Image* round = Rect("Round", {540, 960}, {400, 200}, WHITE);
    round->cornerRadius = 60;
    round->transform().localRotation = 90; // now 200 wide and 400 tall
    Frames();
    EXPECT_LE(At(540, 960).Distance(WHITE_PX), 2);
    EXPECT_LE(At(540, 960 + 190).Distance(WHITE_PX), 2) << "the long side runs up";
    EXPECT_LE(At(540 - 98, 960 + 198).Distance(background), 2) << "the corner is cut";
    EXPECT_LE(At(540 - 98, 960).Distance(WHITE_PX), 2) << "the side is not";
}

TEST_F(SdlRenderer, TextAlignmentPlacesTheBlockInItsRectangle) {
    // Both labels get a rectangle from x 40 to 1040, and the alignment alone decides at which end
    // the short text lies.
    auto label = [](const std::string& name, float y, TextAlign align) {
        auto* o = GameObject::Create(name);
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
    // Counts ink over the full 120 pixels of a label's height. The labels are 300 apart, so
    // neither is counted in the other's band.
    auto ink = [this](float y, float x0, float x1) {
        return CountNear(x0, y - 60, x1, y + 60, {255, 255, 255}, 60);
    };
    EXPECT_GT(ink(1500, 40, 240), 100);
    // The rest of the rectangle must be empty, which also rules out text that is stretched or
    // drawn twice.
    EXPECT_EQ(ink(1500, 300, 1040), 0);
    EXPECT_GT(ink(1200, 840, 1040), 100);
    EXPECT_EQ(ink(1200, 40, 780), 0);
}

// The words are far too long for 300 pixels at size 44, so they have to be broken. The rectangle
// covers x 390 to 690 and y 660 to 1260, and the checks leave 2 pixels either side for soft glyph
// edges.
TEST_F(SdlRenderer, WordWrapKeepsLinesInsideTheWidth) {
    auto* o = GameObject::Create("Wrapped");
    o->transform().localPosition = {540, 960};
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
    // The band lies 110 to 220 pixels below the top edge, two and a half to five font sizes down,
    // so ink there comes from a later line.
    EXPECT_GT(CountNear(390, 1040, 690, 1150, {255, 255, 255}, 80), 100)
        << "at least three lines, from the top";
}

TEST_F(SdlRenderer, ColouredRunsSitWhereThePlainTextWouldAtAnySize) {
    // The same words with and without markup: the red run starts where the plain word does.
    auto label = [](float y, const std::string& s, float size) {
        auto* o = GameObject::Create("Label");
        o->transform().localPosition = {540, y};
        o->transform().sizeDelta = {1000, 100};
        auto* t = o->AddComponent<Text>();
        t->text = s;
        t->fontSize = size;
        t->alignment = TextAlign::MiddleLeft;
        t->color = Colour::White();
    };
    for (float size : {12.f, 20.f, 44.f}) {
        // Each size starts from an empty scene, since the labels of the size before would stand in
        // the same places.
        engine.reset(); // one engine at a time
        engine = std::make_unique<Engine>();
        // The platform is kept from one size to the next, so it has to be given the new engine
        // before Frames runs.
        platform->Attach(*engine);
        label(1500, "Every widget of the engine", size);
        label(1200, "Every widget of the <color=#FF0000>engine</color>", size);
        Frames();
        // Returns the rightmost inked column of a line, or -1 if there is none: the scan goes left
        // to right and each inked column replaces the one before.
        auto lastColumn = [this](float y, auto inked) {
            int last = -1;
            for (int x = 40; x < 1040; ++x)
                for (int dy = -30; dy <= 30; ++dy)
                    if (inked(At(x + 0.5f, y + dy))) last = x;
            return last;
        };
        // Returns at the first column with a red pixel, or -1 if the line has none. White is ruled
        // out by its high green.
        auto firstRed = [this](float y) {
            for (int x = 40; x < 1040; ++x)
                for (int dy = -30; dy <= 30; ++dy)
                    if (Rgb p = At(x + 0.5f, y + dy); p.r > 120 && p.g < 90) return x;
            return -1;
        };
        int plainEnd = lastColumn(1500, [](Rgb p) { return p.Luma() > 90; });
        // Red text is bright in its red channel but dim in luma, so the marked line is measured by
        // red, which catches its white words and its red one.
        int markedEnd = lastColumn(1200, [](Rgb p) { return p.r > 90; });
        // Fails both when no red was found and when the red starts at the very left, where the
        // first word belongs.
        EXPECT_GT(firstRed(1200), 40) << size;
        EXPECT_NEAR(markedEnd, plainEnd, 2) << "the line is as long with a coloured run, at size " << size;
    }
}

// The two cards are alike but for the material, so each point of one is compared with the same
// offset in the other.
TEST_F(SdlRenderer, TheFisheyeBendsOnlyTheMiddleOfTheFace) {
    Image* plain = Rect("Plain", {300, 960}, {250, 350}, WHITE);
    plain->sprite = "demo/card";
    Image* bent = Rect("Bent", {780, 960}, {250, 350}, WHITE);
    bent->sprite = "demo/card";
    bent->material().EnableKeyword("FISHEYE_ON");
    bent->material().SetFloat("_FishEyeUvAmount", 0.3f);
    Frames();
    // Both count points whose colours differ by more than 24, which leaves out small differences
    // from smoothing.
    int middle = 0, rim = 0;
    for (int dy = -60; dy <= 60; dy += 2)
        for (int dx = -60; dx <= 60; dx += 2)
            middle += At(300 + dx, 960 + dy).Distance(At(780 + dx, 960 + dy)) > 24;
    // The outermost pixels (and the card's outline with them) stay where they are.
    for (int dy = -172; dy <= 172; dy += 2)
        rim += At(300 - 124, 960 + dy).Distance(At(780 - 124, 960 + dy)) > 24;
    EXPECT_GT(middle, 300);
    // The rim is one column of 173 points, 1 pixel inside the card's left edge, and a few of them
    // may differ.
    EXPECT_LT(rim, 8);
}

// Measuring is asked first, while the size is not yet open, and Get then opens the same size to
// compare with. The order matters: after Get, Measuring hands out the opened font, and the test
// would compare a font with itself.
TEST_F(SdlRenderer, AFaceSetToASizeMeasuresAsTheFaceOpenedAtIt) {
    // A label shrinking to fit measures the sizes it tries on one font set to each in turn:
    // down, up and down again, each as the font opened at that size measures.
    FontLibrary fonts;
    const char* line = "Adrenaline Shot 10/20";
    // Each face meets the same sizes in an order that jumps up and down, so anything left over
    // from the previous size would show as a wrong measure.
    for (FontFace face : {FontFace::Display, FontFace::Body, FontFace::BodyBold})
        for (int px : {43, 41, 39, 12, 64, 37, 90, 35}) {
            TTF_Font* measuring = fonts.Measuring(face, px);
            ASSERT_TRUE(measuring);
            int mw = 0, mh = 0;
            TTF_SizeUTF8(measuring, line, &mw, &mh);
            // Read now, because the shared font is set to another size by a later call.
            const int ascent = TTF_FontAscent(measuring), skip = TTF_FontLineSkip(measuring);
            TTF_Font* opened = fonts.Get(face, px);
            ASSERT_TRUE(opened);
            ASSERT_NE(opened, measuring) << "the size was not open: it was measured on the shared font";
            int w = 0, h = 0;
            TTF_SizeUTF8(opened, line, &w, &h);
            EXPECT_EQ(mw, w) << px;
            EXPECT_EQ(mh, h) << px;
            EXPECT_EQ(ascent, TTF_FontAscent(opened)) << px;
            EXPECT_EQ(skip, TTF_FontLineSkip(opened)) << px;
            EXPECT_EQ(fonts.Measuring(face, px), opened) << "once open, a size measures on its own font";
        }
}

// The same text is set twice, differing in bestFit alone. With wrapping off it cannot break into
// lines, so a smaller size is the way left to fit 300 pixels. The second label is the control: it
// proves that the text is too long at size 64.
TEST_F(SdlRenderer, BestFitShrinksTheTypeUntilTheTextFits) {
    auto label = [](float y, bool fit) {
        auto* o = GameObject::Create("Label");
        o->transform().localPosition = {540, y};
        o->transform().sizeDelta = {300, 60};
        auto* t = o->AddComponent<Text>();
        t->text = "A LONG NAME FOR A SHORT PLATE";
        t->font = FontFace::Display;
        t->fontSize = 64;
        t->wordWrap = false;
        t->bestFit = fit;
        t->minFontSize = 10;
        t->color = Colour::White();
    };
    label(1500, true);
    label(1000, false);
    Frames();
    // Looks left and right of the rectangle, which covers x 390 to 690, with 2 pixels of slack for
    // soft edges.
    auto inkOutside = [this](float y) {
        return CountNear(0, y - 100, 388, y + 100, {255, 255, 255}, 80) +
               CountNear(692, y - 100, 1080, y + 100, {255, 255, 255}, 80);
    };
    EXPECT_EQ(inkOutside(1500), 0) << "a best-fit label stays inside its 300 x 60 rectangle";
    // A label that was not drawn at all would pass the check above, so there must be ink inside
    // too.
    EXPECT_GT(CountNear(390, 1470, 690, 1530, {255, 255, 255}, 80), 100);
    EXPECT_GT(inkOutside(1000), 100) << "without best fit the same text runs over";
}

// A player's name with an emoji: the body face has no such glyph, so a fallback face draws
// it, in the label's colour, on the line's baseline, where a code point that no face has
// draws as the face's missing-glyph box.
TEST_F(SdlRenderer, AGlyphTheFaceLacksIsDrawnByAFallbackFaceNotAsTheMissingGlyphBox) {
    FontLibrary fonts;
    // The test needs a face that is known to have the emoji, and without one it is skipped, not
    // failed.
    bool symbola = false;
    for (const std::string& f : fonts.FallbackFiles())
        symbola = symbola || f.find("Symbola") != std::string::npos;
    if (!symbola)
        GTEST_SKIP() << "no emoji face on this machine (scripts/debian-packages.txt installs fonts-symbola)";
    auto label = [](float y, const std::string& s) {
        auto* o = GameObject::Create("Name");
        o->transform().localPosition = {540, y};
        o->transform().sizeDelta = {1000, 200};
        auto* t = o->AddComponent<Text>();
        t->text = s;
        t->fontSize = 120;
        t->richText = false; // a name, as typed
        t->alignment = TextAlign::MiddleLeft;
        t->color = Colour(1, 0, 0);
    };
    label(1500, "Zed\xF0\x9F\x98\x80"); // Zed and a grinning face
    label(1100, "Zed\xF3\xB0\x80\x80"); // Zed and U+F0000, which no face draws
    label(700, "Zed");
    Frames();
    const Rgb red{255, 0, 0};
    auto inked = [](Rgb p) { return p.r > 120 && p.g < 90; };
    // Where the three letters end.
    int zedEnd = 40;
    // Keeps the last inked column of the plain line, searched 80 pixels above and below its
    // centre. The next check fails if no letters were drawn.
    for (int x = 40; x < 1040; ++x)
        if (Count(x, 620, x + 1, 780, inked) > 0) zedEnd = x;
    ASSERT_GT(zedEnd, 100);
    // The glyph cell after them, on each line; the same cell of the line that has none is empty.
    const float x0 = zedEnd + 4, x1 = zedEnd + 200;
    // The cell begins 4 pixels after the last letter and is 196 wide. As it is empty on the plain
    // line, ink there on the other two lines belongs to their fourth character.
    EXPECT_EQ(Count(x0, 620, x1, 780, inked), 0);
    int emoji = 0, box = 0, differ = 0;
    // Compares the cell of the emoji line with that of the missing-glyph line at the same offsets
    // from each line's centre.
    for (int dy = -90; dy < 90; ++dy)
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
            const bool e = inked(At(x + 0.5f, 1500 + dy + 0.5f)), b = inked(At(x + 0.5f, 1100 + dy + 0.5f));
            emoji += e;
            box += b;
            differ += e != b;
        }
    EXPECT_GT(emoji, 2000) << "the emoji is drawn, in the name's red";
    // A fallback that failed would draw the same box on both lines and leave nothing that differs.
    EXPECT_GT(differ, emoji / 2) << "and it is not the missing-glyph box (" << box << " pixels)";
    // It sits on the line: nothing of it strays far above or below the capitals.
    EXPECT_EQ(Count(x0, 1500 + 110, x1, 1500 + 160, inked), 0);
    EXPECT_EQ(Count(x0, 1500 - 160, x1, 1500 - 110, inked), 0);
    EXPECT_GT(CountNear(40, 1420, zedEnd, 1580, red, 40), 300) << "the letters before it are unchanged";
}

// A line being written out: the characters not yet written are not drawn, and those that
// are stand exactly where they stand in the whole line.
TEST_F(SdlRenderer, ALinePartlyWrittenDrawsItsFirstCharactersWhereTheWholeLineHasThem) {
    // Here -1 shows the whole line, 0 shows nothing and 9 its first nine characters. Best fit and
    // centring depend on the measured text, so if the hidden characters were left out of the
    // layout, the visible ones would change size or move.
    auto label = [](float y, int visible) {
        auto* o = GameObject::Create("Line");
        o->transform().localPosition = {540, y};
        o->transform().sizeDelta = {600, 300};
        auto* t = o->AddComponent<Text>();
        t->text = "A walker, and it has <color=#FF0000>seen</color> you coming.";
        t->fontSize = 60;
        t->alignment = TextAlign::MiddleCenter;
        t->bestFit = true;
        t->visibleCharacters = visible;
        t->color = Colour::White();
    };
    label(1500, -1);
    label(1000, 9); // "A walker,"
    label(500, 0);
    Frames();
    auto ink = [](Rgb p) { return p.Luma() > 90; };
    EXPECT_EQ(Count(200, 350, 880, 650, ink), 0) << "nothing written yet, nothing drawn";
    // The first counts pixels inked in the partial line but not in the whole one, the second all
    // inked pixels of the partial line.
    int extra = 0, written = 0;
    for (int y = -150; y < 150; ++y)
        for (int x = 240; x < 840; ++x) {
            const bool whole = ink(At(x + 0.5f, 1500 + y + 0.5f)), part = ink(At(x + 0.5f, 1000 + y + 0.5f));
            written += part;
            extra += part && !whole;
        }
    // Without this an undrawn line would pass, as it has no extra pixels either.
    EXPECT_GT(written, 300);
    EXPECT_EQ(extra, 0) << "every written pixel is a pixel of the whole line";
    EXPECT_EQ(Count(240, 850, 840, 1150, [](Rgb p) { return p.r > 120 && p.g < 90; }), 0)
        << "the red word is not written yet";
}

// Three stages: the first rendering, a growth from 120 to 220 during which that rendering is
// stretched, and a rest after which a second one is made by a worker.
TEST_F(SdlRenderer, AnSvgSpriteIsRasterisedAgainOnlyOnceItsSizeHoldsStill) {
    Image* star = Rect("Star", {540, 960}, {100, 100}, WHITE);
    star->sprite = "demo/star";
    Frames();
    SpriteCache& cache = platform->renderer().sprites();
    int first = cache.TextureCount();
    EXPECT_EQ(first, 1);
    // The size changes before every Frames, so it does not hold still during the growth.
    for (int i = 1; i <= 6; ++i) {
        star->transform().sizeDelta = {100.f + 20 * i, 100.f + 20 * i};
        Frames();
    }
    EXPECT_EQ(cache.TextureCount(), 1) << "while it grows, the size already made is stretched";
    cache.HoldWorker(true); // however quick the worker, the test sees the picture on its way
    // Twenty frames at an unchanged size are enough for the renderer to take it as settled and ask
    // for the new picture.
    Frames(20);
    EXPECT_EQ(cache.Pending(), 1) << "held still, its new size is drawn away from the frame";
    EXPECT_EQ(cache.TextureCount(), 1);
    // The worker has to be let go before it is waited for, as the picture cannot be finished while
    // it is held.
    cache.HoldWorker(false);
    cache.WaitForWorker();
    Frames(2); // brought in at the end of one frame, drawn in the next
    // The two are the first size and the last: none of the sizes in between was made.
    EXPECT_EQ(cache.TextureCount(), 2) << "and then it is drawn at its new size";
    // At 220 pixels the star reaches up to about y 1070, while at its first size it would have
    // ended at 1010. The tolerance is wide because the point is narrow.
    EXPECT_LE(At(540, 960 + 95).Distance(WHITE_PX), 40) << "and drawn at that size: the top point reaches up";
}

TEST_F(SdlRenderer, ALabelGrowingIsRenderedAgainOnlyOnceItsSizeHoldsStill) {
    // A card being lifted grows its labels frame by frame: their last rendering is stretched
    // meanwhile, and the exact one is made once the size holds still.
    auto* o = GameObject::Create("Label");
    o->transform().localPosition = {540, 960};
    o->transform().sizeDelta = {1000, 300};
    auto* t = o->AddComponent<Text>();
    t->text = "IIII";
    t->fontSize = 80;
    t->font = FontFace::Display;
    t->alignment = TextAlign::MiddleCenter;
    t->color = Colour::White();
    Frames();
    TextCache& cache = platform->renderer().texts();
    EXPECT_EQ(cache.TextureCount(), 1);
    // Measures from the first to the last row with ink. With no ink at all it returns -2001, which
    // no expected height comes near.
    auto inkHeight = [this] {
        int top = 2000, bottom = -1;
        for (int y = 760; y < 1160; ++y)
            if (CountNear(340, y, 740, y + 1, {255, 255, 255}, 60) > 0) top = std::min(top, y), bottom = y;
        return bottom - top;
    };
    const int before = inkHeight();
    Frames(30); // at rest a while: lifted now, it still stands in from its first frame
    for (int i = 1; i <= 6; ++i) {
        // The scale goes from 1.05 to 1.30 in six steps, a new size each time.
        o->transform().localScale = {1 + 0.05f * i, 1 + 0.05f * i, 1};
        Frames();
        EXPECT_NEAR(inkHeight(), before * (1 + 0.05f * i), 4) << "stretched to the size it is drawn at";
    }
    EXPECT_EQ(cache.TextureCount(), 1) << "while it grows, the rendering already made is stretched";
    Frames(20);
    EXPECT_EQ(cache.TextureCount(), 2) << "held still, it is rendered at its new size";
    EXPECT_NEAR(inkHeight(), before * 1.3f, 3);
    // A new text is rendered at once, whatever its size.
    t->text = "III";
    // Text and size change together. A new size alone would be stretched at first, but the old
    // rendering shows other words and cannot stand in.
    o->transform().localScale = {1.4f, 1.4f, 1};
    Frames();
    EXPECT_EQ(cache.TextureCount(), 3);
    // A size that never holds still is rendered afresh now and then, not stretched for ever.
    for (int i = 0; i < 70; ++i) {
        // Runs through 1.42 to 1.48 and starts over, so no two frames in a row have the same size.
        const float pulse = 1.42f + 0.01f * static_cast<float>(i % 7);
        o->transform().localScale = {pulse, pulse, 1};
        Frames();
    }
    EXPECT_GE(cache.TextureCount(), 4);
}

// Both labels are shown at first, so both stay although the budget is passed. Once one is
// destroyed, the budget lets its rendering go while the one still shown is kept.
TEST_F(SdlRenderer, PastTheBudgetALabelNoLongerShownGoesAndOneStillShownStays) {
    auto label = [](const std::string& name, const std::string& words, float y) {
        auto* o = GameObject::Create(name);
        o->transform().localPosition = {540, y};
        o->transform().sizeDelta = {1000, 120};
        auto* t = o->AddComponent<Text>();
        t->text = words;
        t->fontSize = 80;
        t->color = Colour::White();
        return o;
    };
    label("Kept", "STILL HERE", 1500);
    GameObject* gone = label("Gone", "GOING", 1200);
    TextCache& cache = platform->renderer().texts();
    cache.SetBudget(1); // any label is past it
    Frames();
    EXPECT_EQ(cache.TextureCount(), 2);
    GameObject::Destroy(gone);
    Frames(3); // a few frames, far fewer than a label's keeping time: the budget alone decides
    EXPECT_EQ(cache.TextureCount(), 1) << "the label off screen is let go at once past the budget";
    // The kept label is not drawn again (nothing about it changed), yet stays held, and a frame
    // that redraws its box (a rectangle over it moving) finds it without making it again.
    Image* cover = Rect("Cover", {540, 1500}, {40, 40}, Colour{1, 0, 0, 0.5f});
    // The half-transparent cover moves to x 540, 570 and 600 across the kept label, so the label
    // has to be drawn again under it. A count above 1 would mean that it was rendered anew.
    for (int i = 0; i < 3; ++i) {
        cover->transform().localPosition = {540.f + 30 * i, 1500};
        Frames();
        EXPECT_EQ(cache.TextureCount(), 1);
    }
    EXPECT_GT(CountNear(40, 1440, 1040, 1560, WHITE_PX, 60), 100) << "and it is still drawn";
}

// The scale is the smaller of width / 1080 and height / 1920, and the space left over is split
// evenly. A 1920 x 1080 window gives 0.5625, so the canvas is 607.5 wide with 656.25 on each side;
// 1080 x 2400 gives scale 1 and 240 above and below.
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
        CanvasView v = CanvasView::Letterbox(c.w, c.h);
        EXPECT_NEAR(v.scale, c.scale, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(v.offsetX, c.ox, 0.01f);
        EXPECT_NEAR(v.offsetY, c.oy, 0.01f);
        // Goes to pixels and back for two opposite corners and a point inside, so the two
        // directions must be inverses of each other.
        for (Vec2 p : {Vec2{0, 0}, Vec2{1080, 1920}, Vec2{300, 760}}) {
            Vec2 back = v.PixelsToCanvas(v.CanvasToPixels().Apply(p));
            EXPECT_NEAR(back.x, p.x, 0.01f);
            EXPECT_NEAR(back.y, p.y, 0.01f);
        }
    }
    CanvasView v = CanvasView::Letterbox(540, 960);
    // Canvas y grows upwards and pixel y downwards, so the canvas point (0, 1920) has to land on
    // pixel (0, 0).
    Vec2 topLeft = v.CanvasToPixels().Apply({0, 1920});
    EXPECT_NEAR(topLeft.x, 0, 1e-3f);
    EXPECT_NEAR(topLeft.y, 0, 1e-3f) << "the canvas top is the window top";
}

TEST(Assets, FindsFilesUnderTheRootsAndNeverOutsideThem) {
    std::string dir = ::testing::TempDir() + "talom_assets_test_" + std::to_string(::getpid());
    std::string file = dir + "/art/x.txt";
    std::system(
        ("mkdir -p " + dir + "/art && echo hi > " + file + " && echo '{}' > " + dir + "/fonts.json").c_str());
    // The variable has to be set before Reset, after which the lookup takes it into account.
    setenv("TALOM_ASSETS_DIR", dir.c_str(), 1);
    Assets::Reset();
    auto found = Assets::Find("art/x.txt");
    ASSERT_TRUE(found);
    // Find returns a path, and the folder's name in it tells which root the file came from.
    EXPECT_NE(found->find("talom_assets_test"), std::string::npos);
    auto fonts = Assets::Find("fonts.json");
    ASSERT_TRUE(fonts);
    EXPECT_NE(fonts->find("talom_assets_test"), std::string::npos)
        << "the override comes before the game's own assets";
    // Both this path and the absolute one below lead to a file that exists, so they are refused
    // for their form, not for want of a file.
    EXPECT_FALSE(Assets::Find("art/../art/x.txt"));
    EXPECT_FALSE(Assets::Find(file));
    EXPECT_FALSE(Assets::Find(""));
    EXPECT_FALSE(Assets::Find("art/none.txt"));
    // Removing the variable needs another Reset to take effect, and it leaves later tests with the
    // usual roots.
    unsetenv("TALOM_ASSETS_DIR");
    Assets::Reset();
    fonts = Assets::Find("fonts.json");
    ASSERT_TRUE(fonts) << "then the build tree's and the source tree's assets";
    EXPECT_EQ(fonts->find("talom_assets_test"), std::string::npos);
}

} // namespace talom::test
