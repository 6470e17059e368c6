// The radio: its list follows the save record, answering plays the request's dialogue,
// card requests deliver into the package after the last line and withdraw themselves, the
// progress report shows the numbers of the moment, and rewarded requests wait for the advert.
#include "game/home/HomeFixture.h"

#include "game/home/ComProgress.h"

namespace talom::game::test {

// An advert service whose rewarded advert the test decides.
class StubAds : public AdManager {
  public:
    enum class Outcome { Earned, Closed, Failed } outcome = Outcome::Closed;
    int requests = 0;
    int shown = 0;
    void Awake() override { Instance.Claim(this); }
    void OnDestroy() override { Instance.Release(this); }
    void RequestInterstitialAd(InterstitialId) override {}
    void RequestRewardAd(RewardedId) override { ++requests; }
    void ShowRewardAd(std::function<void()> earned, std::function<void()> closed,
                      std::function<void()> failed) override {
        ++shown;
        if (outcome == Outcome::Earned)
            earned();
        else if (outcome == Outcome::Closed)
            closed();
        else
            failed();
    }
};

class RadioTest : public HomeFixture {
  protected:
    std::vector<std::string> Names(const std::vector<std::string>& ids) {
        std::vector<std::string> out;
        for (const auto& id : ids)
            out.push_back(ComName(id));
        return out;
    }
};

TEST_F(RadioTest, ANewCampaignListsTheFourRequestsInOrderWithTheirAdvertBadges) {
    GoHome();
    OpenRadio();
    EXPECT_TRUE(Showing("HomeComs"));
    EXPECT_EQ(RadioEntries(), Names({"COM-01", "COM-02", "COM-03", "COM-04"}));
    engine::GameObject* list = d().Require("Requests");
    for (int i = 0; i < list->childCount(); ++i) {
        ComPtr com = Manager().GetCom(Save().coms[static_cast<std::size_t>(i)]);
        EXPECT_EQ(list->GetChild(i)->Find("Advert")->activeSelf(), com->isRewardedAd) << com->id;
    }
    // A tap outside the entries slides the panel away.
    d().Tap(engine::Vec2{540, 1800});
    d().Advance(0.4f);
    EXPECT_FALSE(Showing("HomeComs"));
}

TEST_F(RadioTest, AnsweringTheShotgunRequestDeliversItAfterTheLastLineAndWithdrawsIt) {
    GoHome();
    OpenRadio();
    Answer("COM-03");
    ASSERT_TRUE(ShownDialogue());
    EXPECT_EQ(ShownDialogue()->dialogueAction, "ComShotgun");
    // Withdrawn at once; the entry stays until the list is rebuilt, the package waits for the end.
    EXPECT_EQ(Save().coms, (std::vector<std::string>{"COM-01", "COM-02", "COM-04"}));
    EXPECT_EQ(RadioEntries().size(), 4u);
    EXPECT_FALSE(Showing("Package"));

    FinishDialogue();
    EXPECT_TRUE(Showing("Package"));
    EXPECT_EQ(Ids(ThePackage().Cards()), (std::vector<std::string>{"WR-03"}));
    EXPECT_NE(ThePackage().Cards()[0], Card("WR-03")); // a copy, not the catalogue's card
    EXPECT_EQ(RadioEntries(), Names({"COM-01", "COM-02", "COM-04"}));
}

TEST_F(RadioTest, TheProgressReportShowsTheDayAndKillsOfTheMomentAndStaysListed) {
    Save().day = 5;
    Save().zombiesKilled = 12;
    GoHome();
    OpenRadio();
    Answer("COM-02");
    ASSERT_TRUE(ShownDialogue());
    std::vector<std::string> lines = ShownDialogue()->dialogues;
    EXPECT_EQ(lines[1], "You survived for 5 days so far.");
    EXPECT_EQ(lines[2], "You have eliminated a total of 12 zombies.");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), ComProgress::PLACEHOLDER), 0);
    FinishDialogue();
    EXPECT_FALSE(Showing("Package"));
    EXPECT_EQ(Save().coms.size(), 4u);

    Save().day = 7;
    Save().zombiesKilled = 31;
    Answer("COM-02");
    ASSERT_TRUE(ShownDialogue());
    EXPECT_EQ(ShownDialogue()->dialogues[1], "You survived for 7 days so far.");
    EXPECT_EQ(ShownDialogue()->dialogues[2], "You have eliminated a total of 31 zombies.");
    // The request's own dialogue keeps its placeholders for the next answer.
    EXPECT_EQ(Manager().GetCom("COM-02")->GetDialogue()->dialogues[1], ComProgress::PLACEHOLDER);
}

TEST_F(RadioTest, TwoAnsweredRequestsQueueTheirCardsInTheOrderAnswered) {
    GoHome();
    OpenRadio();
    Answer("COM-04");
    FinishDialogue();
    Answer("COM-01");
    FinishDialogue();
    EXPECT_EQ(Ids(ThePackage().Cards()), (std::vector<std::string>{"HL-09", "SYR-01"}));
    EXPECT_EQ(RadioEntries(), Names({"COM-02", "COM-03"}));
}

TEST_F(RadioTest, WithoutAnAdvertServiceARewardedRequestIsAnsweredAsIfTheRewardWasEarned) {
    GoHome();
    ASSERT_TRUE(Manager().GetCom("COM-01")->isRewardedAd);
    ASSERT_FALSE(AdManager::Instance);
    OpenRadio();
    Answer("COM-01");
    ASSERT_TRUE(ShownDialogue());
    FinishDialogue();
    EXPECT_EQ(Ids(ThePackage().Cards()), (std::vector<std::string>{"SYR-01"}));
}

TEST_F(RadioTest, ARewardedRequestIsAnsweredOnlyWhenTheAdvertPaysOut) {
    auto* ads = engine::GameObject::Create("StubAds")->AddComponent<StubAds>();
    ASSERT_EQ(AdManager::Instance.get(), ads);
    GoHome();
    EXPECT_EQ(ads->requests, 1); // home loads one as it opens
    OpenRadio();
    for (auto outcome : {StubAds::Outcome::Closed, StubAds::Outcome::Failed}) {
        ads->outcome = outcome;
        Answer("COM-03");
        EXPECT_FALSE(ShownDialogue());
        EXPECT_FALSE(Showing("Package"));
        EXPECT_EQ(Save().coms.size(), 4u);
    }
    EXPECT_EQ(ads->shown, 2);
    EXPECT_EQ(ads->requests, 3); // a new one after each closed or failed advert

    // A free request never asks for one.
    Answer("COM-04");
    EXPECT_EQ(ads->shown, 2);
    FinishDialogue();

    ads->outcome = StubAds::Outcome::Earned;
    Answer("COM-03");
    ASSERT_TRUE(ShownDialogue());
    FinishDialogue();
    EXPECT_EQ(Ids(ThePackage().Cards()), (std::vector<std::string>{"HL-09", "WR-03"}));
}

TEST_F(RadioTest, AfterTheNextRestTheAnsweredRequestReturnsAtTheEnd) {
    Save().allowRest = true;
    GoHome();
    OpenRadio();
    Answer("COM-03");
    FinishDialogue();
    d().Tap(engine::Vec2{540, 1800});
    d().Advance(0.4f);
    RestAtBed();
    SleepThroughTheNight();
    OpenRadio();
    EXPECT_EQ(RadioEntries(), Names({"COM-01", "COM-02", "COM-04", "COM-03"}));
}

} // namespace talom::game::test
