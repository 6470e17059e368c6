// The engine demo drawn offscreen: what the player sees lands where the UI model puts it.
#include "app/EngineDemoScene.h"
#include "engine/sdl/RenderFixture.h"
#include "engine/ui/Text.h"

namespace talom::test {

using namespace talom::engine;

class EngineDemoRender : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        app::BuildEngineDemo(*engine);
        Frames(2);
    }
    GameObject* Find(const std::string& name) {
        GameObject* o = engine->root()->FindDeep(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
};

TEST_F(EngineDemoRender, TitleTextIsDrawnInsideItsLabel) {
    // "Title" is a 1000 x 140 label centred at (540, 1800), light text outlined in black.
    Rgb ink = Rgb::Of(Colour::FromHex(0xE8E4DC));
    int inside = CountNear(40, 1730, 1040, 1870, ink, 40);
    EXPECT_GT(inside, 4000);
    EXPECT_EQ(CountNear(0, 1870, 1080, 1920, ink, 40), 0);
    EXPECT_EQ(CountNear(0, 1730, 40, 1870, ink, 40), 0);
    EXPECT_EQ(CountNear(1040, 1730, 1080, 1870, ink, 40), 0);
}

TEST_F(EngineDemoRender, FillAmountsCoverTheirShareOfTheBar) {
    // Both bars span x 200..1000; scan a row near the top edge, above the value label's glyphs.
    Rgb red = Rgb::Of(Colour::FromHex(0xD94848)), blue = Rgb::Of(Colour::FromHex(0x19A8DB));
    float hpRow = 1300 + 28 - 3, avRow = 1200 + 28 - 3;
    int hp = CountNear(200, hpRow, 1000, hpRow + 1, red);
    EXPECT_NEAR(hp, 400, 3) << "a fill of 0.5 covers half the bar";
    EXPECT_EQ(CountNear(604, hpRow, 1000, hpRow + 1, red), 0) << "filled from the left";
    int av = CountNear(200, avRow, 1000, avRow + 1, blue);
    EXPECT_NEAR(av, 600, 3) << "a fill of 0.75 covers three quarters";
    EXPECT_EQ(CountNear(200, avRow, 397, avRow + 1, blue), 0) << "filled from the right";
}

TEST_F(EngineDemoRender, TintsColourPlainRectsAndSprites) {
    EXPECT_LE(At(150, 1500).Distance(Rgb::Of(Colour::FromHex(0xD94848))), 3);
    // The white star sprite tinted yellow (rotated) and blue (scaled up).
    EXPECT_LE(At(590, 1500).Distance(Rgb::Of(Colour::FromHex(0xF2C94C))), 6);
    EXPECT_LE(At(830, 1500).Distance(Rgb::Of(Colour::FromHex(0x19A8DB))), 6);
    // The scaled star reaches past its unscaled 120 x 120 box: its top point sits near y = 1500 + 80.
    EXPECT_LE(At(830, 1570).Distance(Rgb::Of(Colour::FromHex(0x19A8DB))), 6);
}

TEST_F(EngineDemoRender, MarkupRunsKeepTheirColours) {
    // "<color=red>5</color>" and "<color=#FFCC9D>$3</color>" inside the paragraph's rectangle.
    GameObject* p = Find("Paragraph");
    Vec2 c = p->transform().position();
    float x0 = c.x - 450, x1 = c.x + 450, y0 = c.y - 100, y1 = c.y + 100;
    Colour red;
    ASSERT_TRUE(Text::NamedColour("red", red));
    EXPECT_GT(CountNear(x0, y0, x1, y1, Rgb::Of(red), 20), 30);
    EXPECT_GT(CountNear(x0, y0, x1, y1, Rgb::Of(Colour::FromHex(0xFFCC9D)), 20), 30);
    EXPECT_GT(CountNear(x0, y0, x1, y1, Rgb::Of(Colour::FromHex(0xE8E4DC)), 20), 1000);
}

TEST_F(EngineDemoRender, TheScrollListIsClippedToItsViewport) {
    // The viewport spans y 90..450; the fifth row would reach down to y = 5 without the mask.
    Rgb firstRow = Rgb::Of(Colour::FromHex(0x33261B));
    EXPECT_LE(At(290, 405).Distance(firstRow), 3);
    EXPECT_GT(At(290, 80).Distance(firstRow), 10);
    EXPECT_EQ(CountNear(60, 0, 520, 89, firstRow, 3), 0);
}

TEST_F(EngineDemoRender, TheHitFlashWhitensItsCard) {
    auto meanLuma = [this](float cx) {
        long sum = 0;
        int n = 0;
        for (int y = 220; y < 380; y += 2)
            for (int x = static_cast<int>(cx) - 60; x < cx + 60; x += 2, ++n)
                sum += At(x, y).Luma();
        return sum / n;
    };
    EXPECT_GT(meanLuma(970), meanLuma(650) + 60);
}

TEST_F(EngineDemoRender, ClickingTheButtonUpdatesItsLabel) {
    Rgb green = Rgb::Of(Colour::FromHex(0x4CC16B));
    EXPECT_EQ(CountNear(540, 720, 1020, 800, green, 20), 0);
    Input::QueuePointerDown({300, 760});
    Frames(1);
    Input::QueuePointerUp({300, 760});
    Frames(2);
    EXPECT_GT(CountNear(540, 720, 1020, 800, green, 20), 50) << "the count is drawn in green after a click";
}

TEST_F(EngineDemoRender, RedrawingAnUnchangedSceneReusesItsTextures) {
    int texts = platform->renderer().texts().TextureCount();
    int sprites = platform->renderer().sprites().TextureCount();
    Frames(3);
    EXPECT_EQ(platform->renderer().texts().TextureCount(), texts);
    EXPECT_EQ(platform->renderer().sprites().TextureCount(), sprites);
    EXPECT_GT(texts, 10);
}

} // namespace talom::test
