// The ad manager over the test service: the units each placement asks for, the switches that
// turn a kind off, one advert of each kind at a time, and the rewarded advert's events turned
// into the caller's actions at the end of the frame.
#include "AdsFixture.h"

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace talom::game::test {

using engine::TestAdService;

TEST_F(AdsFixture, StartingUpInitialisesTheServiceWithBothOptions) {
    EXPECT_EQ(AdManager::Instance.get(), ads);
    EXPECT_TRUE(service->initialised);
    EXPECT_TRUE(service->configuration.pauseAppWhileShowing);
    EXPECT_TRUE(service->configuration.sameAppKey);
    // A second one never takes over.
    auto* second = MakeAdManager(service);
    driver->Step();
    EXPECT_EQ(AdManager::Instance.get(), ads);
    EXPECT_NE(second, ads);
}

TEST_F(AdsFixture, EachPlacementAsksForItsOwnUnitOrItsKindsTestUnit) {
    struct Case {
        const char* what;
        std::function<void()> request;
        std::function<std::string()> unit;
        std::string placementUnit;
        std::string testUnit;
        bool* useTest;
    };
    const std::vector<Case> cases = {
        {"title banner", [&] { ads->RequestBannerAd(BannerId::TitleScreen); },
         [&] { return service->LastBanner()->unitId; }, ads->titleScreenBannerUnit, ads->testBannerUnit,
         &ads->useTestBannerAds},
        {"map banner", [&] { ads->RequestBannerAd(BannerId::Map); }, [&] { return service->LastBanner()->unitId; },
         ads->mapBannerUnit, ads->testBannerUnit, &ads->useTestBannerAds},
        {"begin-run interstitial", [&] { ads->RequestInterstitialAd(InterstitialId::BeginRun); },
         [&] { return service->LastInterstitial()->unitId; }, ads->beginRunInterstitialUnit,
         ads->testInterstitialUnit, &ads->useTestInterstitialAds},
        {"level-finish interstitial", [&] { ads->RequestInterstitialAd(InterstitialId::LevelFinish); },
         [&] { return service->LastInterstitial()->unitId; }, ads->levelFinishInterstitialUnit,
         ads->testInterstitialUnit, &ads->useTestInterstitialAds},
        {"radio rewarded", [&] { ads->RequestRewardAd(RewardedId::ComRequest); },
         [&] { return service->LastRewarded()->unitId; }, ads->comRequestRewardedUnit, ads->testRewardedUnit,
         &ads->useTestRewardAds},
    };
    std::vector<std::string> units;
    for (const Case& c : cases) {
        *c.useTest = false;
        c.request();
        EXPECT_EQ(c.unit(), c.placementUnit) << c.what;
        units.push_back(c.placementUnit);
        *c.useTest = true;
        c.request();
        EXPECT_EQ(c.unit(), c.testUnit) << c.what << " with test units on";
    }
    // Every placement has a unit of its own, and none is a test unit.
    std::sort(units.begin(), units.end());
    EXPECT_EQ(std::adjacent_find(units.begin(), units.end()), units.end());
    for (const std::string& u : units) {
        EXPECT_FALSE(u.empty());
        EXPECT_NE(u, ads->testBannerUnit);
        EXPECT_NE(u, ads->testInterstitialUnit);
        EXPECT_NE(u, ads->testRewardedUnit);
    }
}

TEST_F(AdsFixture, APlacementOutsideTheTableHasAnEmptyUnit) {
    EXPECT_EQ(ads->BannerUnit(static_cast<BannerId>(2)), "");
    EXPECT_EQ(ads->InterstitialUnit(static_cast<InterstitialId>(-1)), "");
    EXPECT_EQ(ads->RewardedUnit(static_cast<RewardedId>(1)), "");
    // The test unit stands for every placement of its kind, in the table or not.
    ads->useTestRewardAds = true;
    EXPECT_EQ(ads->RewardedUnit(static_cast<RewardedId>(1)), ads->testRewardedUnit);
}

TEST_F(AdsFixture, ANewRequestReplacesTheAdvertOfItsKind) {
    ads->RequestBannerAd(BannerId::TitleScreen);
    TestAdService::Banner* first = service->LastBanner();
    first->FinishLoading();
    ads->RequestBannerAd(BannerId::Map);
    EXPECT_TRUE(first->destroyed);
    EXPECT_FALSE(first->Displayed());
    ASSERT_EQ(service->banners.size(), 2u);
    EXPECT_EQ(ads->bannerView.get(), service->LastBanner());
    EXPECT_EQ(service->LastBanner()->loads, 1);

    ads->RequestInterstitialAd(InterstitialId::BeginRun);
    service->LastInterstitial()->FinishLoading();
    ads->RequestInterstitialAd(InterstitialId::LevelFinish);
    EXPECT_EQ(ads->interstitialAd.get(), service->LastInterstitial());
    // The one shown is the last asked for, and only once it has loaded.
    ads->ShowInterstitial();
    EXPECT_EQ(service->interstitials[0]->shows + service->interstitials[1]->shows, 0);
    service->LastInterstitial()->FinishLoading();
    ads->ShowInterstitial();
    EXPECT_EQ(service->interstitials[0]->shows, 0);
    EXPECT_EQ(service->interstitials[1]->shows, 1);
}

TEST_F(AdsFixture, TheBannerHidesShowsAndGoesForGood) {
    ads->HideBannerAd(); // no banner yet: nothing to act on
    ads->ShowBannerAd();
    ads->RequestBannerAd(BannerId::Map);
    TestAdService::Banner* banner = service->LastBanner();
    EXPECT_FALSE(banner->Displayed()) << "not before it has loaded";
    banner->FinishLoading();
    EXPECT_TRUE(banner->Displayed());
    ads->HideBannerAd();
    EXPECT_FALSE(banner->Displayed());
    ads->ShowBannerAd();
    EXPECT_TRUE(banner->Displayed());
    ads->DestroyBannerAd();
    EXPECT_TRUE(banner->destroyed);
    EXPECT_FALSE(ads->bannerView);
    ads->ShowBannerAd();
    EXPECT_FALSE(banner->Displayed());

    // A screen asks for its banner while a panel that hid it is open (the leaderboard open
    // as the title comes up): it stays hidden until the panel shows it again.
    ads->HideBannerAd();
    ads->RequestBannerAd(BannerId::TitleScreen);
    service->LastBanner()->FinishLoading();
    EXPECT_FALSE(service->LastBanner()->Displayed());
    ads->ShowBannerAd();
    EXPECT_TRUE(service->LastBanner()->Displayed());
}

TEST_F(AdsFixture, AKindSwitchedOffAsksForNothingShowsNothingAndRunsNoAction) {
    // Each kind had an advert in before it was switched off.
    ads->RequestBannerAd(BannerId::Map);
    service->LastBanner()->FinishLoading();
    ads->RequestInterstitialAd(InterstitialId::BeginRun);
    service->LastInterstitial()->FinishLoading();
    ads->RequestRewardAd(RewardedId::ComRequest);
    service->LastRewarded()->FinishLoading();

    ads->disableBannerAds = ads->disableInterstitialAds = ads->disableRewardAds = true;
    // The banner request removes the one up and puts none in its place; showing brings none back.
    ads->RequestBannerAd(BannerId::TitleScreen);
    EXPECT_EQ(service->banners.size(), 1u);
    EXPECT_TRUE(service->banners[0]->destroyed);
    EXPECT_FALSE(ads->bannerView);
    ads->ShowBannerAd();

    ads->RequestInterstitialAd(InterstitialId::LevelFinish);
    ads->ShowInterstitial();
    EXPECT_EQ(service->interstitials.size(), 1u);
    EXPECT_EQ(service->interstitials[0]->shows, 0);

    RewardOutcomes outcomes;
    ads->RequestRewardAd(RewardedId::ComRequest);
    outcomes.Show(*ads);
    driver->Step();
    EXPECT_EQ(service->rewarded.size(), 1u);
    EXPECT_EQ(service->rewarded[0]->shows, 0);
    EXPECT_EQ(outcomes.earned + outcomes.closed + outcomes.failed, 0);
    EXPECT_FALSE(ads->OnRewardEarned) << "the caller's actions are not even kept";
}

TEST_F(AdsFixture, ARewardedShowBeforeAnyRequestDoesNothingAtAll) {
    RewardOutcomes outcomes;
    outcomes.Show(*ads);
    driver->Step();
    EXPECT_EQ(outcomes.earned + outcomes.closed + outcomes.failed, 0);
    EXPECT_TRUE(service->rewarded.empty());
}

// Raises a service event from inside a frame, at the point of the frame a component updates.
class EventRaiser : public engine::Component {
public:
    std::function<void()> raise;
    std::function<void()> afterRaise;
    void Update() override {
        if (!raise) return;
        auto r = std::move(raise);
        raise = {};
        r();
        if (afterRaise) afterRaise();
    }
};

TEST_F(AdsFixture, EarnedAndClosedRunAtTheEndOfTheFrameTheServiceReportedThemIn) {
    ads->RequestRewardAd(RewardedId::ComRequest);
    TestAdService::Rewarded* ad = service->LastRewarded();
    ad->FinishLoading();
    RewardOutcomes outcomes;
    outcomes.Show(*ads);
    ASSERT_TRUE(ad->showing);

    auto* raiser = engine::GameObject::Create("Raiser")->AddComponent<EventRaiser>();
    int earnedRightAfter = -1;
    raiser->raise = [ad] { ad->Earn(); };
    raiser->afterRaise = [&] { earnedRightAfter = outcomes.earned; };
    driver->Step();
    EXPECT_EQ(earnedRightAfter, 0) << "not while the service is still reporting";
    EXPECT_EQ(outcomes.earned, 1) << "by the end of that same frame";
    EXPECT_EQ(outcomes.closed, 0);

    raiser->raise = [ad] { ad->Close(); };
    driver->Step();
    EXPECT_EQ(outcomes.closed, 1);
    // Both are used up: a second report runs nothing.
    ad->Earn();
    ad->Close();
    driver->Step();
    EXPECT_EQ(outcomes.earned, 1);
    EXPECT_EQ(outcomes.closed, 1);
    EXPECT_EQ(outcomes.failed, 0);
}

TEST_F(AdsFixture, AShowThatFailsRunsTheFailedActionWhichStaysForTheNextFailure) {
    ads->RequestRewardAd(RewardedId::ComRequest);
    RewardOutcomes outcomes;
    // Not loaded yet.
    outcomes.Show(*ads);
    EXPECT_EQ(outcomes.failed, 1);
    // Loaded, but the service cannot put it up.
    service->LastRewarded()->FinishLoading();
    service->LastRewarded()->failNextShow = true;
    outcomes.Show(*ads);
    EXPECT_EQ(outcomes.failed, 2);
    // The failed action stays: the service reporting another failure runs it again.
    service->LastRewarded()->OnAdFailedToShow("again");
    EXPECT_EQ(outcomes.failed, 3);
    driver->Step();
    EXPECT_EQ(outcomes.earned + outcomes.closed, 0);
}

TEST_F(AdsFixture, AFailedLoadIsQuietAndTheNextShowFallsBack) {
    ads->RequestRewardAd(RewardedId::ComRequest);
    service->LastRewarded()->FailLoading();
    RewardOutcomes outcomes;
    driver->Step();
    EXPECT_EQ(outcomes.failed, 0);
    outcomes.Show(*ads);
    EXPECT_EQ(outcomes.failed, 1);
}

} // namespace talom::game::test
