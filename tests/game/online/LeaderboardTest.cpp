// The leaderboard browser played by taps against a real service: the button states of every
// outcome, paging, the player's own record and its card, and replies after closing.
#include "OnlineFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/online/LeaderboardEntry.h"
#include "game/online/QueryMessage.h"

namespace talom::game::test {
namespace {

// Counts the banner being hidden and shown.
class BannerProbe : public AdManager {
  public:
    // These count calls and do not hold the banner's state, so a test can also tell when it is
    // hidden or shown twice.
    int hidden = 0;
    int shown = 0;
    // Claiming the shared instance is what brings the game's banner calls to this probe. It is
    // released on destruction, so the instance does not go on pointing at a dead object.
    void Awake() override { Instance.Claim(this); }
    void OnDestroy() override { Instance.Release(this); }
    void RequestInterstitialAd(InterstitialId) override {}
    void HideBannerAd() override { ++hidden; }
    void ShowBannerAd() override { ++shown; }
};

class LeaderboardTest : public OnlineFixture {
  protected:
    // Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper, and
    // the test that called it goes on to its next line.
    void Open() {
        driver->Tap("Scene/Title/LeaderboardButton");
        ASSERT_TRUE(Settle());
    }
    void TapAndWait(const std::string& button) {
        driver->Tap(button);
        ASSERT_TRUE(Settle());
    }
    // Which of prev, next, home, you can be used, as "PNHY" with "-" for an unusable one.
    std::string Buttons() const {
        std::string out;
        // Only the first pair spells out its type; the bare braces after it take the same one. The
        // letters keep this order, so a first page with more to come reads "-N-Y".
        for (auto [name, letter] : {std::pair{"Prev", 'P'}, {"Next", 'N'}, {"Home", 'H'}, {"You", 'Y'}})
            out += driver->Require(name)->GetComponent<engine::Button>()->interactable() ? letter : '-';
        return out;
    }
    // The rows shown, as "rank name".
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (auto& child : driver->Require("RowList")->children()) {
            // Rows of the last page may still hang in the list while they wait to be destroyed.
            // Counting them would mix two pages.
            if (child->IsDestroying()) continue;
            auto* entry = child->GetComponent<LeaderboardEntry>();
            out.push_back(entry->rank->text + " " + entry->userName->text);
        }
        return out;
    }
    std::string Label(const std::string& name) const {
        return driver->Require(name)->GetComponent<engine::Text>()->text;
    }
    // The message line's text, or "" when it is hidden.
    std::string Message() const {
        auto* line = driver->Require("QueryMessage");
        return line->activeInHierarchy() ? line->GetComponent<engine::Text>()->text : "";
    }
    // Tests compare with the texts held by the component itself, so rewording a message does not
    // break them.
    const QueryMessage& Query() const {
        return *driver->Require("QueryMessage")->GetComponent<QueryMessage>();
    }
    // Each player has one day less than the one before, so the rank equals the number in the name:
    // P1 has 99 days and is #1, P12 has 88 and is #12.
    void Seed(TestService& service, int players) {
        for (int i = 1; i <= players; ++i)
            service.Upload("p" + std::to_string(i), "P" + std::to_string(i), 100 - i);
    }
};

TEST_F(LeaderboardTest, PagesThroughSeveralRecords) {
    TestService service;
    Seed(service, 12);
    BuildScene(service.Url(), Record(1));
    Open();
    EXPECT_EQ(Label("Page"), "Page 1");
    ASSERT_EQ(Rows().size(), 10u);
    EXPECT_EQ(Rows().front(), "#1 P1");
    EXPECT_EQ(Rows().back(), "#10 P10");
    // On the first page there is nothing to go back to, so Prev and Home are off.
    EXPECT_EQ(Buttons(), "-N-Y");
    EXPECT_EQ(Message(), "");
    EXPECT_FALSE(driver->Require("Loading")->activeSelf());

    TapAndWait("Next");
    EXPECT_EQ(Label("Page"), "Page 2");
    // Ten rows make a page, so twelve players leave two here, and the ranks run on from #11.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"#11 P11", "#12 P12"}));
    EXPECT_EQ(Buttons(), "PNHY");

    // Next stays usable on the last page; the page after it has no records.
    TapAndWait("Next");
    EXPECT_EQ(Label("Page"), "Page 3");
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Message(), Query().noRecords);
    // Past the end, Home is the one way on; even Prev is off.
    EXPECT_EQ(Buttons(), "--H-");

    TapAndWait("Home");
    EXPECT_EQ(Label("Page"), "Page 1");
    EXPECT_EQ(Rows().size(), 10u);
    EXPECT_EQ(Message(), "");

    TapAndWait("Next");
    TapAndWait("Prev");
    EXPECT_EQ(Label("Page"), "Page 1");
    EXPECT_EQ(Buttons(), "-N-Y");
}

TEST_F(LeaderboardTest, WhileARequestIsPendingNoButtonCanBeUsed) {
    TestService service;
    Seed(service, 12);
    BuildScene(service.Url(), Record(1));
    // Taps without waiting, unlike Open, so the buttons are read while the request is still on its
    // way.
    driver->Tap("Scene/Title/LeaderboardButton");
    EXPECT_EQ(Buttons(), "----");
    EXPECT_TRUE(driver->Require("Loading")->activeSelf());
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(driver->Require("Loading")->activeSelf());
}

TEST_F(LeaderboardTest, OneRecordOnAPage) {
    TestService service;
    // Eleven players leave exactly one record on the second page.
    Seed(service, 11);
    BuildScene(service.Url(), Record(1));
    Open();
    TapAndWait("Next");
    EXPECT_EQ(Rows(), std::vector<std::string>{"#11 P11"});
    // A page with a single record turns off Next and also You, while the two-record page above
    // keeps both.
    EXPECT_EQ(Buttons(), "P-H-");
}

TEST_F(LeaderboardTest, OneRecordOnTheFirstPageAndPrevAsksForItAgain) {
    TestService service;
    Seed(service, 1);
    BuildScene(service.Url(), Record(1));
    Open();
    EXPECT_EQ(Rows(), std::vector<std::string>{"#1 P1"});
    // The single-record rule holds on the first page too, so Prev and Home are on although no page
    // comes before it.
    EXPECT_EQ(Buttons(), "P-H-");
    TapAndWait("Prev");
    // Prev does not count below page 1; it loads that page again.
    EXPECT_EQ(Label("Page"), "Page 1");
    EXPECT_EQ(Rows(), std::vector<std::string>{"#1 P1"});
}

TEST_F(LeaderboardTest, OwnRecordOpensItsCard) {
    TestService service;
    Seed(service, 12);
    // With 50 days the player falls behind all twelve seeded ones, who have 88 or more, and so
    // ranks #13.
    service.Upload(PLAYER_ID, PLAYER_NAME, 50, 321);
    BuildScene(service.Url(), Record(1));
    Open();
    TapAndWait("Next");
    TapAndWait("You");
    EXPECT_EQ(Label("Page"), "You");
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows().front(), std::string("#13 ") + PLAYER_NAME);
    EXPECT_EQ(Buttons(), "--H-");

    driver->Tap("Entry");
    ASSERT_TRUE(driver->Require("UserInfo")->activeSelf());
    EXPECT_EQ(Label("Name"), std::string("(#13) ") + PLAYER_NAME);
    EXPECT_EQ(Label("Days"), "Days survived: 50");
    EXPECT_EQ(Label("Zombies"), "Zombies killed: 321");
    EXPECT_EQ(Label("MapName"), "Map: Outskirts");
    EXPECT_EQ(Label("LevelName"), "Location: Gas Station");
    // Only the start of the text is compared, since the rest depends on when the test runs.
    // Searching backwards from position 0 can match nowhere but at the beginning.
    EXPECT_EQ(Label("LastActive").rfind("Last Active: 20", 0), 0u) << Label("LastActive");

    driver->Tap("UserInfo");
    driver->Advance(0.5f);
    EXPECT_FALSE(driver->Require("UserInfo")->activeSelf());

    // Home goes back to the first page list.
    TapAndWait("Home");
    // You was tapped from page 2, so this shows that Home goes to the first page and not to the
    // one left behind.
    EXPECT_EQ(Label("Page"), "Page 1");
    EXPECT_EQ(Rows().size(), 10u);
}

TEST_F(LeaderboardTest, TapsAnswerWithTheInterfaceSounds) {
    TestService service;
    Seed(service, 3);
    BuildScene(service.Url(), Record(1));
    Open();
    EXPECT_EQ(driver->PlayedCount("sfx/ui_button"), 2)
        << "the leaderboard button, and the first page asked for";
    // Starts the counts from zero. The last check expects 2 because it adds the closing tap to the
    // one that opened the card.
    driver->ClearPlayed();
    driver->Tap("Entry");
    EXPECT_EQ(driver->PlayedCount("sfx/ui_button"), 1);
    EXPECT_EQ(driver->PlayedCount("sfx/ui_slide"), 1) << "the card slides in";
    driver->Tap("UserInfo");
    EXPECT_EQ(driver->PlayedCount("sfx/ui_button"), 2);
}

TEST_F(LeaderboardTest, OwnRecordOfAPlayerNeverUploaded) {
    TestService service;
    Seed(service, 3);
    BuildScene(service.Url(), Record(1));
    Open();
    TapAndWait("You");
    EXPECT_TRUE(Rows().empty());
    // An unknown player is an answer with no records, not an error, and ends in the same state as
    // a page past the end.
    EXPECT_EQ(Message(), Query().noRecords);
    EXPECT_EQ(Buttons(), "--H-");
}

TEST_F(LeaderboardTest, ServiceDownShowsTheErrorText) {
    BuildScene(RefusedUrl(), Record(1));
    Open();
    EXPECT_EQ(Message(), Query().error);
    EXPECT_TRUE(Rows().empty());
    // With no answer on the first page You is all that can be tried. When that fails as well, the
    // buttons end up the same.
    EXPECT_EQ(Buttons(), "---Y");
    TapAndWait("You");
    EXPECT_EQ(Message(), Query().error);
    EXPECT_EQ(Buttons(), "---Y");
}

TEST_F(LeaderboardTest, AnErrorReplyOnALaterPageLeavesHomeUsable) {
    TestService service;
    Seed(service, 12);
    BuildScene(service.Url(), Record(1));
    Open();
    // The first page is already loaded, so it is the request for page 2 that fails. Being past
    // page 1 is what leaves Home on.
    service.Stop();
    TapAndWait("Next");
    EXPECT_EQ(Message(), Query().error);
    EXPECT_EQ(Buttons(), "--HY");
}

TEST_F(LeaderboardTest, UnparsableRepliesShowTheErrorText) {
    // An object cut off midway, an array where an object is expected, and a page of HTML must all
    // end alike.
    for (const char* reply :
         {"{\"1\":{\"rank\":\"1\",\"user_name\":", "[{\"rank\":\"1\"}]", "<html>oops</html>"}) {
        CannedService canned(reply);
        BuildScene(canned.Url(), Record(1));
        Open();
        EXPECT_EQ(Message(), Query().error) << reply;
        EXPECT_TRUE(Rows().empty()) << reply;
        // Home is on even though this is page 1, unlike after a refused connection, which gives
        // "---Y".
        EXPECT_EQ(Buttons(), "--HY") << reply;
        // The old driver is destroyed before the new one is made. Assigning alone would build the
        // second while the first was still alive.
        driver.reset();
        driver = std::make_unique<talom::test::Driver>();
    }
}

TEST_F(LeaderboardTest, RecordsOfTheWrongShapeStillShowARow) {
    CannedService canned(R"({"a":{"rank":7,"user_name":"Seven"},"b":"junk","c":{"rank":{"x":1}}})");
    BuildScene(canned.Url(), Record(1));
    Open();
    // A rank sent as a number is shown like one sent as text. A record that is no object, or whose
    // rank is one, keeps its row with the rank and name left blank.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"#7 Seven", "# ", "# "}));
    driver->Tap("Entry");
    EXPECT_EQ(Label("Name"), "(#7) Seven");
    EXPECT_EQ(Label("Days"), "Days survived: ");
}

TEST_F(LeaderboardTest, ClosingDropsLateRepliesAndReopeningStartsAtPageOne) {
    TestService service;
    // Twenty-five players put five on page 3, so the reply that comes late does carry rows. With
    // an empty page the check for dropped rows would prove nothing.
    Seed(service, 25);
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<BannerProbe>();
    BuildScene(service.Url(), Record(1));
    Open();
    EXPECT_EQ(ads->hidden, 1);
    TapAndWait("Next");
    driver->Tap("Next"); // page 3 asked for; the panel closes before it answers
    driver->Tap("Close");
    EXPECT_EQ(ads->shown, 1);
    // Lets the reply for page 3 arrive while the panel is closed; the list must stay empty all the
    // same.
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(driver->Require("Leaderboard")->activeSelf());
    EXPECT_TRUE(Rows().empty());

    driver->Tap("Scene/Title/LeaderboardButton");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Label("Page"), "Page 1");
    ASSERT_EQ(Rows().size(), 10u);
    EXPECT_EQ(Rows().front(), "#1 P1");
    EXPECT_EQ(Buttons(), "-N-Y");
}

} // namespace
} // namespace talom::game::test

namespace talom::game::test {
namespace {

TEST_F(LeaderboardTest, OtherPlayersNamesShowExactlyAsTypedAndStayClearOfTheInfoIcon) {
    const std::string red = "<color=red>red</color>";
    const std::string hidden = "<color=#00000000>gone</color>";
    const std::string longName = "WWWWWWWWWWWWWWWW";
    CannedService canned(
        R"({"1":{"rank":"1","user_name":"<color=red>red</color>"},)"
        R"("2":{"rank":"2","user_name":"<color=#00000000>gone</color>"},)"
        R"("3":{"rank":"3","user_name":"WWWWWWWWWWWWWWWW","map_name":"<color=red>M</color>"}})");
    BuildScene(canned.Url(), Record(1));
    Open();
    // Collects the entries themselves, since the checks need each name's runs and layout and not
    // just its text.
    std::vector<LeaderboardEntry*> rows;
    for (auto& child : driver->Require("RowList")->children())
        if (!child->IsDestroying()) rows.push_back(child->GetComponent<LeaderboardEntry>());
    ASSERT_EQ(rows.size(), 3u);
    const std::string names[] = {red, hidden, longName};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::Text* name = rows[i]->userName;
        EXPECT_EQ(name->text, names[i]);
        // Drawn as one run in the row's own colour: no markup paints or hides it.
        auto runs = name->Runs();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].text, names[i]);
        EXPECT_EQ(runs[0].colour, name->color);
        // However long, the name is clipped short of the (i) icon.
        engine::GameObject* clip = name->gameObject()->parent();
        // The mask sits on the name's parent, so it is the parent's edge, not the text's length,
        // that decides where the name stops.
        ASSERT_NE(clip->GetComponent<engine::RectMask>(), nullptr);
        engine::GameObject* more = rows[i]->gameObject()->Find("More");
        // Centre plus half the width is the clip's right edge, and centre minus half the width is
        // the icon's left edge; the first must stay short of the second.
        EXPECT_LT(clip->transform().localPosition.x + clip->transform().sizeDelta.x / 2,
                  more->transform().localPosition.x - more->transform().sizeDelta.x / 2);
    }
    // The player's card shows the service's texts as they came, too.
    driver->Tap(talom::test::Driver::CentreOf(rows[2]->gameObject()));
    auto* map = driver->Require("MapName")->GetComponent<engine::Text>();
    EXPECT_EQ(map->Runs().size(), 1u);
    // The label's own "Map: " and the text from the service form one run, with the tags left in as
    // plain characters.
    EXPECT_EQ(map->Runs()[0].text, "Map: <color=red>M</color>");
}

} // namespace
} // namespace talom::game::test
