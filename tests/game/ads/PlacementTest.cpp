// Where the adverts come up in the real game, played through the real scene with the test
// service: the title's and the map's banners in their band, the banner hidden while the
// loadout is open and gone during a run, the begin-run interstitial, and the game's own
// advert set-up from the command line.
#include "app/CommandLine.h"
#include "engine/ads/HouseAdService.h"
#include "engine/ads/TestAdService.h"
#include "game/scene/HouseAdverts.h"
#include "game/screens/CampaignFixture.h"

namespace talom::game::test {

using engine::TestAdService;

class PlacementTest : public CampaignFixture {
  protected:
    // Builds the game's scene as SceneBuilder does for the game, over the test service.
    void BuildWithAds(bool noAds = false) {
        ASSERT_TRUE(Persistence::Save(NamedPlayer(1)));
        driver = std::make_unique<talom::test::Driver>();
        engine::Random::InitState(20261223);
        SceneBuilder::Options options;
        options.adService = service;
        options.noAds = noAds;
        scene = SceneBuilder::Build(options);
        driver->Step();
    }
    TestAdService::Banner& Banner() {
        TestAdService::Banner* b = service->LastBanner();
        if (!b) throw std::runtime_error("no banner was asked for");
        return *b;
    }
    float Bottom(const std::string& path) const {
        const engine::RectTransform& r = Find(path)->transform();
        return r.LocalToWorld().Apply(r.RectMin()).y;
    }
    float Top(const std::string& path) const {
        const engine::RectTransform& r = Find(path)->transform();
        return r.LocalToWorld().Apply(r.RectMax()).y;
    }

    std::shared_ptr<TestAdService> service = std::make_shared<TestAdService>();
};

TEST_F(PlacementTest, TheTitleAndTheMapEachShowTheirBannerAndTheMapLetsItFitAboveItsHeader) {
    BuildWithAds();
    ASSERT_TRUE(AdManager::Instance);
    EXPECT_TRUE(service->initialised);
    ASSERT_EQ(service->banners.size(), 1u);
    EXPECT_EQ(Banner().unitId, AdManager::Instance->titleScreenBannerUnit);
    Banner().FinishLoading();
    EXPECT_TRUE(Banner().Displayed());
    // Nothing the player must read on the title sits in the banner's band.
    for (const char* path : {"CanvasTitle/Logo", "CanvasTitle/Tagline", "CanvasTitle/UserName"})
        EXPECT_LE(Top(path), 1770) << path;

    PlayToMap();
    EXPECT_TRUE(service->banners[0]->destroyed);
    EXPECT_EQ(Banner().unitId, AdManager::Instance->mapBannerUnit);
    Banner().FinishLoading();
    EXPECT_TRUE(Banner().Displayed());
    EXPECT_LE(Top("CanvasMap/Header"), 1770);
    EXPECT_LE(Top("CanvasMap/Frame"), Bottom("CanvasMap/Header"));
    EXPECT_GE(Bottom("CanvasMap/Frame"), Top("CanvasMap/Home"));

    // The begin-run interstitial was asked for as the map opened.
    ASSERT_EQ(service->interstitials.size(), 1u);
    EXPECT_EQ(service->LastInterstitial()->unitId, AdManager::Instance->beginRunInterstitialUnit);
}

TEST_F(PlacementTest, OpeningAndClosingTheLoadoutHidesAndShowsTheBanner) {
    BuildWithAds();
    PlayToMap();
    Banner().FinishLoading();
    driver->Tap("CanvasMap/LoadoutButton");
    ASSERT_TRUE(Active("CanvasMap/Loadout"));
    EXPECT_FALSE(Banner().Displayed());
    driver->Tap("CanvasMap/Loadout/Window/Close");
    EXPECT_FALSE(Active("CanvasMap/Loadout"));
    EXPECT_TRUE(Banner().Displayed());
}

TEST_F(PlacementTest, BeginningARunShowsTheLoadedInterstitialAndTheRunHasNoBanner) {
    BuildWithAds();
    PlayToMap();
    driver->Advance(0.2f);
    service->LastInterstitial()->FinishLoading();
    Banner().FinishLoading();
    driver->Tap("CanvasMap/BorderPanel/Map/Levels/Pin0");
    driver->Advance(0.4f);
    driver->Tap("CanvasMap/PinInfo/Window/Begin");
    EXPECT_EQ(service->LastInterstitial()->shows, 1);
    driver->Advance(2.2f);
    ASSERT_TRUE(Active("CanvasInGame"));
    EXPECT_FALSE(Banner().Displayed());
    EXPECT_TRUE(Banner().destroyed);
    EXPECT_FALSE(AdManager::Instance->bannerView);
}

// The game's own begin-run page goes up as the screen fades to the run: it is drawn over the
// fader, so it is not dimmed, and the first tap on its close button closes it.
TEST_F(PlacementTest, TheBeginRunPageComesUpOverTheFadeAndItsCloseAnswersTheFirstTap) {
    ASSERT_TRUE(Persistence::Save(NamedPlayer(1)));
    driver = std::make_unique<talom::test::Driver>();
    engine::Random::InitState(20261223);
    SceneBuilder::Options options;
    auto house =
        std::make_shared<engine::HouseAdService>(HouseAdverts::LoadContent(HouseAdverts::ContentFile()), 7);
    options.adService = house;
    scene = SceneBuilder::Build(options);
    driver->Step();
    PlayToMap();
    driver->Advance(2.5f); // the page has come in
    driver->Tap("CanvasMap/BorderPanel/Map/Levels/Pin0");
    driver->Advance(0.4f);
    driver->Tap("CanvasMap/PinInfo/Window/Begin");
    ASSERT_TRUE(house->PageShowing());
    driver->Advance(0.3f);
    ASSERT_TRUE(Active("CanvasFader")); // the screen is going dark behind the page
    driver->Tap("HouseAds/HouseAdPage/Close");
    EXPECT_FALSE(house->PageShowing());
    driver->Advance(2.5f);
    EXPECT_TRUE(Active("CanvasInGame"));
    EXPECT_FALSE(Active("CanvasFader"));
}

TEST_F(PlacementTest, WithAdvertsOffTheScreensAskForNothingAndKeepTheirWholeLayout) {
    BuildWithAds(true);
    ASSERT_TRUE(AdManager::Instance);
    PlayToMap();
    driver->Advance(0.2f);
    EXPECT_TRUE(service->banners.empty());
    EXPECT_TRUE(service->interstitials.empty());
    EXPECT_FLOAT_EQ(Top("CanvasMap/Header"), 1920);
}

// In its own save folder like every scene here: the game's scene saves as it starts.
TEST_F(PlacementTest, TheGameShipsTheHouseAdvertsAndNoAdsSwitchesEveryKindOff) {
    struct Case {
        std::vector<std::string> args;
        bool off;
    };
    for (const Case& c : {Case{{}, false}, Case{{"--no-ads"}, true}}) {
        app::CommandLine::Result parsed = app::CommandLine::Parse(c.args);
        ASSERT_EQ(parsed.action, app::CommandLine::Action::Run);
        LaunchOptions saved = LaunchOptions::Current();
        LaunchOptions::Current() = parsed.options.launch;
        SceneBuilder::Options options = SceneBuilder::GameOptions();
        LaunchOptions::Current() = saved;
        EXPECT_TRUE(dynamic_cast<engine::HouseAdService*>(options.adService.get()));
        EXPECT_EQ(options.noAds, c.off);
        EXPECT_EQ(options.BannerBand(), !c.off);

        engine::Log::toStderr = false;
        driver.reset(); // the last case's scene goes before the next one is built
        driver = std::make_unique<talom::test::Driver>();
        SceneBuilder::Build(options);
        ASSERT_TRUE(AdManager::Instance);
        const AdManager& ads = *AdManager::Instance;
        EXPECT_EQ(ads.service, options.adService);
        EXPECT_EQ(ads.disableBannerAds, c.off);
        EXPECT_EQ(ads.disableInterstitialAds, c.off);
        EXPECT_EQ(ads.disableRewardAds, c.off);
        EXPECT_FALSE(ads.useTestBannerAds || ads.useTestInterstitialAds || ads.useTestRewardAds);
        engine::Log::toStderr = true;
    }
}

} // namespace talom::game::test
