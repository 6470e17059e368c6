// The house adverts as the player meets them: a banner that shows once loaded and keeps out of
// the screen's top-right corner, full-screen pages that always close, a rewarded page that
// pays only after its countdown, one page at a time, and the pages read from their file.
#include "engine/ads/HouseAdService.h"
#include "app/Autoplay.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/Globals.h"
#include "game/data/Persistence.h"
#include "game/scene/HouseAdverts.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace talom::game::test {

using namespace engine;

// A fixture on a bare driver scene. Each test builds its service with Make, moves time on with
// d.Advance, then judges the outcome from the scene objects HouseAdPage, HouseAds and HouseBanner
// and from the events tallied in earned, closed and failures.
class HouseAdServiceTest : public ::testing::Test {
  protected:
    static HouseAdContent TwoPages() {
        HouseAdContent content;
        content.creatives = {
            {"SURVIVAL TIP", "FLIP WITH A PLAN", "Every flip costs 1 AV.", "A flip costs 1 AV.", "icons/av",
             Colour::FromHex(0x19A8DB)},
            {"CREDITS", "MADE WITH", "Icons by the Game Icons authors.", "Icons by Game Icons.", "icons/game",
             Colour::FromHex(0xB89CF0)},
        };
        // Equal bounds fix the load delay at 0.5 s, so the tests can step to either side of it:
        // 0.4 s is too early, 0.6 s is enough.
        content.minLoadSeconds = content.maxLoadSeconds = 0.5f;
        return content;
    }
    void Make(HouseAdContent content = TwoPages()) {
        service = std::make_shared<HouseAdService>(std::move(content), 3);
    }
    // A rewarded advert whose events are counted, loaded.
    std::shared_ptr<RewardedAd> LoadedRewarded() {
        // The handlers count into the fixture, not the advert, so totals add up over several
        // adverts in one test. When the service has no pages the advert still comes back,
        // unloaded, with the load failure in failures.
        auto ad = service->CreateRewarded("house/rewarded");
        ad->OnUserEarnedReward = [this] { ++earned; };
        ad->OnAdClosed = [this] { ++closed; };
        ad->OnAdFailedToShow = [this](const std::string& why) { failures.push_back(why); };
        // Load and show failures share one list in the order they arrive, so a test tells them
        // apart by position.
        ad->OnAdFailedToLoad = [this](const std::string& why) { failures.push_back(why); };
        ad->LoadAd({});
        d.Advance(0.6f);
        return ad;
    }
    // A page marked for destruction counts as down even while the lookup can still find it, which
    // lets a test check right after the closing tap without stepping a frame.
    bool PageUp() const {
        GameObject* page = d.Find("HouseAdPage");
        return page && page->activeInHierarchy() && !page->IsDestroying();
    }
    // Takes a bare object name or a slash-separated path.
    std::string TextOf(const std::string& name) const { return d.Require(name)->GetComponent<Text>()->text; }
    // Find gives back one object at most, so a second page would go unnoticed by PageUp. Walking
    // the overlay's children counts them all; with no overlay the count is 0.
    int Pages() const {
        GameObject* overlay = d.Find("HouseAds");
        int n = 0;
        if (overlay)
            for (auto& child : overlay->children())
                if (child->name == "HouseAdPage" && !child->IsDestroying()) ++n;
        return n;
    }

    // Declared before the service so that it is destroyed after it: members go in reverse order,
    // and the service is released while the engine still stands.
    talom::test::Driver d;
    std::shared_ptr<HouseAdService> service;
    int earned = 0;
    int closed = 0;
    std::vector<std::string> failures;
};

TEST_F(HouseAdServiceTest, ARewardedAdvertLoadsAfterAWhileAndPaysOnlyAfterItsCountdown) {
    Make();
    auto ad = service->CreateRewarded("house/rewarded");
    ad->OnUserEarnedReward = [this] { ++earned; };
    ad->OnAdClosed = [this] { ++closed; };
    ad->LoadAd({});
    EXPECT_FALSE(ad->IsLoaded());
    d.Advance(0.4f);
    EXPECT_FALSE(ad->IsLoaded());
    // 0.4 + 0.2 = 0.6 s in total, past the 0.5 s delay.
    d.Advance(0.2f);
    ASSERT_TRUE(ad->IsLoaded());

    ad->Show();
    ASSERT_TRUE(PageUp());
    EXPECT_EQ(TextOf("Countdown"), "REWARD IN 5");
    EXPECT_EQ(TextOf("HouseAds/HouseAdPage/Close/Caption"), "CLOSE WITHOUT REWARD");
    // The caption rounds the time left up to a whole second: 5 - 2.1 = 2.9 reads as 3.
    d.Advance(2.1f);
    EXPECT_EQ(TextOf("Countdown"), "REWARD IN 3");
    // 5.1 s in all, just past the countdown. The reward comes at that point, while the closed
    // event waits for the player's tap.
    d.Advance(3.0f);
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(TextOf("Countdown"), "REWARD EARNED");
    EXPECT_EQ(TextOf("HouseAds/HouseAdPage/Close/Caption"), "CLOSE");
    EXPECT_TRUE(PageUp()) << "the player closes it";

    d.Tap("HouseAds/HouseAdPage/Close");
    EXPECT_FALSE(PageUp());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(earned, 1);
    EXPECT_FALSE(ad->IsLoaded()) << "an advert is shown once";
}

// Both buttons go through the same steps, each with a fresh advert because a shown one is used up.
// The tallies at the end cover both rounds: two closes, no reward.
TEST_F(HouseAdServiceTest, ClosingARewardedAdvertBeforeItsEndEarnsNothingFromEitherButton) {
    Make();
    for (const char* button : {"HouseAds/HouseAdPage/Close", "HouseAds/HouseAdPage/CloseCorner"}) {
        auto ad = LoadedRewarded();
        ad->Show();
        ASSERT_TRUE(PageUp()) << button;
        // Half a second short of the 5 s countdown.
        d.Advance(4.5f);
        d.Tap(button);
        EXPECT_FALSE(PageUp()) << button;
        // Runs past the moment the countdown would have ended (4.5 + 2 = 6.5 s), so a reward still
        // pending after the close would show up in earned.
        d.Advance(2);
    }
    EXPECT_EQ(earned, 0);
    EXPECT_EQ(closed, 2);
    EXPECT_TRUE(failures.empty());
}

TEST_F(HouseAdServiceTest, OnlyOnePageIsEverUpAndItCoversTheGame) {
    Make();
    auto interstitial = service->CreateInterstitial("house/interstitial");
    interstitial->LoadAd({});
    // The 0.6 s spent inside LoadedRewarded also loads the interstitial requested just before it.
    auto rewarded = LoadedRewarded();
    ASSERT_TRUE(interstitial->IsLoaded());
    interstitial->Show();
    ASSERT_TRUE(PageUp());
    EXPECT_EQ(TextOf("AdvertTag"), "ADVERT");

    rewarded->Show();
    EXPECT_EQ(Pages(), 1);
    // Must stop the test when it fails, as the next line reads failures[0].
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("another advert"), std::string::npos);
    EXPECT_TRUE(rewarded->IsLoaded()) << "a refused show does not use the advert up";
    // A second interstitial waits its turn as well.
    auto second = service->CreateInterstitial("house/interstitial");
    second->LoadAd({});
    d.Advance(0.6f);
    // This interstitial has no failure handler, so the page count is the only evidence that it was
    // refused.
    second->Show();
    EXPECT_EQ(Pages(), 1);

    // The page takes every tap that is not on its buttons.
    GameObject* page = d.Require("HouseAdPage");
    EXPECT_TRUE(page->GetComponent<Image>()->raycastTarget);
    d.Tap("HouseAds/HouseAdPage/CloseCorner");
    // Zero also shows that refused adverts are not queued: closing the page does not bring up the
    // second interstitial or the rewarded one.
    EXPECT_EQ(Pages(), 0);
    rewarded->Show();
    EXPECT_EQ(Pages(), 1);
    // Still the one failure from the earlier refusal, so this second show of the same advert was
    // accepted.
    EXPECT_EQ(failures.size(), 1u);
}

// Three seeds each face an interstitial and then a rewarded page, and the bot has up to 20 actions
// to get rid of each.
TEST_F(HouseAdServiceTest, TheBotTappingAtRandomGetsPastEveryPage) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("talom-house-ads-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    Persistence::SetSaveFile((folder / "talom_sav.json").string());
    // The bot is given this save file through its settings, so a valid one is written before it
    // runs.
    ASSERT_TRUE(Persistence::Save(Globals::FreshSaveData()));
    Make();
    for (uint64_t seed : {1u, 2u, 3u}) {
        auto interstitial = service->CreateInterstitial("house/interstitial");
        interstitial->LoadAd({});
        auto rewarded = LoadedRewarded();
        for (bool isRewarded : {false, true}) {
            if (isRewarded)
                rewarded->Show();
            else
                interstitial->Show();
            ASSERT_TRUE(PageUp());
            app::AutoplaySettings settings;
            settings.seed = seed;
            settings.saveFile = Persistence::SaveFile();
            app::Autoplay bot(d.engine(), settings, app::Invariants{});
            // Stops as soon as the page is gone, so the bot does not go on tapping at the scene
            // behind it.
            for (int i = 0; i < 20 && PageUp(); ++i)
                bot.Act();
            EXPECT_FALSE(PageUp()) << "seed " << seed << (isRewarded ? ", rewarded" : ", interstitial");
        }
    }
    // One rewarded page for each of the three seeds. The interstitials have no closed handler and
    // do not count here.
    EXPECT_EQ(closed, 3);
    std::error_code ec;
    // The error_code overload reports a failed clean-up through ec instead of throwing out of the
    // test.
    std::filesystem::remove_all(folder, ec);
}

TEST_F(HouseAdServiceTest, TheBannerShowsOnceLoadedHidesAndGoesAndLeavesTheTopRightCornerFree) {
    Make();
    auto banner = service->CreateBanner("house/banner", AdSize::Banner, AdPosition::Top);
    banner->LoadAd({});
    // The strip already exists while the banner loads, only inactive, so Require finds it before
    // the delay is over.
    GameObject* strip = d.Require("HouseBanner");
    EXPECT_FALSE(strip->activeInHierarchy());
    d.Advance(0.6f);
    EXPECT_TRUE(strip->activeInHierarchy());

    // It fills the top band; nothing of it reaches the corner where a screen keeps its own button.
    const RectTransform& r = strip->transform();
    // RectMax is the upper right corner and RectMin the lower left, both taken to world space. The
    // band runs from y 1770 to 1920, 150 units high, and x must stay within 880.
    Vec2 top = r.LocalToWorld().Apply(r.RectMax());
    Vec2 bottom = r.LocalToWorld().Apply(r.RectMin());
    EXPECT_FLOAT_EQ(top.y, 1920);
    EXPECT_FLOAT_EQ(bottom.y, 1770);
    EXPECT_FLOAT_EQ(r.LocalToWorld().Apply(r.RectMin()).x, 0);
    EXPECT_LE(top.x, 880);
    // A child can reach beyond its parent's rectangle, so the strip's own right edge proves
    // nothing about its children.
    for (auto& child : strip->children()) {
        const RectTransform& c = child->transform();
        EXPECT_LE(c.LocalToWorld().Apply(c.RectMax()).x, 880) << child->name;
    }
    EXPECT_FALSE(strip->GetComponent<Image>()->raycastTarget) << "taps reach what is under the strip";

    banner->Hide();
    EXPECT_FALSE(strip->activeInHierarchy());
    banner->Show();
    EXPECT_TRUE(strip->activeInHierarchy());
    banner->Destroy();
    // The strip is looked for only after a frame has passed, which gives the destruction time to
    // take effect.
    d.Step();
    EXPECT_EQ(d.Find("HouseBanner"), nullptr);
    // Showing a destroyed banner must not build a new strip.
    banner->Show();
    EXPECT_EQ(d.Find("HouseBanner"), nullptr);
}

TEST_F(HouseAdServiceTest, ABannerHiddenWhileLoadingStaysHiddenUntilShown) {
    Make();
    auto banner = service->CreateBanner("house/banner", AdSize::Banner, AdPosition::Top);
    banner->LoadAd({});
    banner->Hide();
    // Loading ends at 0.5 s, inside this second. The earlier Hide has to outlast it, so finishing
    // a load must not switch the strip on by itself.
    d.Advance(1);
    EXPECT_FALSE(d.Require("HouseBanner")->activeInHierarchy());
    banner->Show();
    EXPECT_TRUE(d.Require("HouseBanner")->activeInHierarchy());
    // Dropped without a word, it takes its strip with it.
    banner.reset();
    d.Step();
    EXPECT_EQ(d.Find("HouseBanner"), nullptr);
}

TEST_F(HouseAdServiceTest, WithNoPagesNothingLoadsAndARewardedShowSaysWhy) {
    Make(HouseAdContent{});
    // The load fails here and leaves the first entry in failures; the Show below adds the second.
    auto ad = LoadedRewarded();
    EXPECT_FALSE(ad->IsLoaded());
    ASSERT_EQ(failures.size(), 1u) << "the load failed";
    ad->Show();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_FALSE(PageUp());
    auto banner = service->CreateBanner("house/banner", AdSize::Banner, AdPosition::Top);
    banner->LoadAd({});
    d.Advance(3);
    EXPECT_EQ(d.Find("HouseBanner"), nullptr);
}

TEST(HouseAdContentTest, EachFaultOfThePagesFileIsNamed) {
    // The members of one valid page without the braces, so the cases can wrap it alone or put a
    // faulty page after it.
    const std::string good =
        R"("kicker": "K", "title": "T", "body": "B", "banner": "L", "icon": "icons/av", "accent": "#19A8DB")";
    struct Case {
        std::string text;
        std::string mentions;
    };
    // Each text is paired with a fragment its error must contain. A good page followed by one with
    // only a kicker must blame creatives[1] and its title, so the index counts from 0 and points
    // at the faulty page. The colour #12345G has the right length but a bad digit.
    const std::vector<Case> cases = {
        {"not json", "JSON"},
        {R"([1, 2])", "JSON object"},
        {R"({"creatives": []})", "creatives"},
        {R"({"creatives": [7]})", "creatives[0]: not an object"},
        {R"({"creatives": [{)" + good + R"(}, {"kicker": "K"}]})", "creatives[1]: \"title\""},
        {R"({"creatives": [{"kicker": "", "title": "T"}]})", "\"kicker\""},
        {R"({"creatives": [{"kicker": "K", "title": "T", "body": "B", "banner": "L", "icon": "i", "accent": "red"}]})",
         "#RRGGBB"},
        {R"({"creatives": [{"kicker": "K", "title": "T", "body": "B", "banner": "L", "icon": "i", "accent": "#12345G"}]})",
         "#RRGGBB"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(HouseAdContent::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " gave: " << error;
    }
    std::string error;
    auto parsed = HouseAdContent::Parse(R"({"creatives": [{)" + good + "}]}", error);
    ASSERT_TRUE(parsed) << error;
    // The blue byte, DB, comes last in #RRGGBB, so a match shows the text was read through to its
    // end.
    EXPECT_EQ(parsed->creatives[0].accent.b, Colour::FromHex(0x19A8DB).b);
}

TEST(HouseAdContentTest, TheShippedPagesHoldTipsTheCreditsAndTheLeaderboard) {
    std::vector<std::string> errors;
    Log::toStderr = false;
    // The sink holds a reference to the local errors, so it has to be taken off before the test
    // returns.
    Log::sink = [&](const std::string&, const std::string& m) { errors.push_back(m); };
    HouseAdContent content = HouseAdverts::LoadContent(HouseAdverts::ContentFile());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    std::vector<std::string> kickers;
    for (const HouseCreative& c : content.creatives)
        kickers.push_back(c.kicker);
    for (const char* kind : {"SURVIVAL TIP", "CREDITS", "LEADERBOARD"})
        EXPECT_NE(std::find(kickers.begin(), kickers.end(), kind), kickers.end()) << kind;

    // A missing file is reported and leaves the game without adverts, not without a game.
    HouseAdContent none = HouseAdverts::LoadContent("no/such/house_ads.json");
    EXPECT_TRUE(none.creatives.empty());
    // The shipped file left the list empty, so this single entry belongs to the missing file.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no/such/house_ads.json"), std::string::npos);
    Log::sink = nullptr;
    Log::toStderr = true;
}

} // namespace talom::game::test
