// A radio request that asks for a rewarded advert, played at home on the real scene with the
// test advert service: the request is answered only when the advert pays out, and every
// advert that is used up or unavailable is followed by a request for the next one.
#include "AdsFixture.h"

#include "game/home/HomeFixture.h"

namespace talom::game::test {

using engine::TestAdService;

// Each test starts with the radio open and one rewarded advert already requested but not yet
// loaded. The test then moves that advert along by loading it, making it fail, earning or closing
// it, and answers the request. Results are read in three places: the dialogue on screen, the
// number of adverts the service was asked for, and the saved list of requests. The advert manager
// has to exist before home opens, because opening home makes the first request that the counts
// build on.
class RewardedRadioTest : public HomeFixture {
  protected:
    void SetUp() override {
        HomeFixture::SetUp();
        ads = MakeAdManager(service);
        GoHome();
        ASSERT_TRUE(Manager().GetCom(REWARDED)->isRewardedAd);
        OpenRadio();
    }
    int RewardedRequests() const { return static_cast<int>(service->rewarded.size()); }
    // Reads the save data and not the screen, so it tells whether the request is still there to
    // answer later.
    bool StillListed() const {
        const auto& coms = Database::Instance->GetSaveData().coms;
        return std::find(coms.begin(), coms.end(), REWARDED) != coms.end();
    }
    // With no dialogue up it gives an empty string, so a test can assert that nothing is shown
    // without touching a null pointer.
    std::string ShownId() {
        DialoguePtr shown = ShownDialogue();
        return shown ? shown->id : "";
    }
    std::string RequestDialogueId() { return Manager().GetCom(REWARDED)->GetDialogue()->id; }

    static constexpr const char* REWARDED = "COM-01";
    // Kept here as well as handed to the manager, so a test can play the advert network's part on
    // the adverts the game asked for.
    std::shared_ptr<TestAdService> service = std::make_shared<TestAdService>();
    AdManager* ads = nullptr;
};

TEST_F(RewardedRadioTest, TappedBeforeTheAdvertHasLoadedItShowsTheNoticeAndAsksForAnother) {
    ASSERT_EQ(RewardedRequests(), 1) << "home asks for one as it opens";
    Answer(REWARDED);
    EXPECT_EQ(ShownId(), "D-06");
    EXPECT_EQ(RewardedRequests(), 2);
    // Index 0 is the advert home asked for; LastRewarded() would by now give its replacement.
    EXPECT_EQ(service->rewarded[0]->shows, 0);
    FinishDialogue();
    EXPECT_FALSE(Showing("Package"));
    EXPECT_TRUE(StillListed());
}

TEST_F(RewardedRadioTest, ClosedBeforeTheRewardItAnswersNothingAndAsksForAnother) {
    service->LastRewarded()->FinishLoading();
    Answer(REWARDED);
    // Fetched before Close(), because closing leads to a new request and LastRewarded() would then
    // mean the newer advert.
    TestAdService::Rewarded* ad = service->LastRewarded();
    ASSERT_TRUE(ad->showing);
    EXPECT_EQ(ShownId(), "");
    ad->Close();
    d().Step(1);
    EXPECT_EQ(RewardedRequests(), 2);
    EXPECT_EQ(ShownId(), "") << "neither the request nor the notice";
    d().Advance(1);
    EXPECT_FALSE(Showing("Package"));
    EXPECT_TRUE(StillListed());
}

TEST_F(RewardedRadioTest, EarnedTheRequestIsAnsweredAtTheEndOfTheFrameThenClosingAsksForAnother) {
    service->LastRewarded()->FinishLoading();
    Answer(REWARDED);
    TestAdService::Rewarded* ad = service->LastRewarded();
    ad->Earn();
    EXPECT_EQ(ShownId(), "") << "the payout waits for the frame loop";
    d().Step(1);
    EXPECT_EQ(ShownId(), RequestDialogueId());
    EXPECT_EQ(RewardedRequests(), 1) << "no new advert while this one is up";
    ad->Close();
    d().Step(1);
    EXPECT_EQ(RewardedRequests(), 2);
    FinishDialogue();
    EXPECT_TRUE(Showing("Package"));
    EXPECT_EQ(Ids(ThePackage().Cards()), (std::vector<std::string>{"SYR-01"}));
    EXPECT_FALSE(StillListed());
}

TEST_F(RewardedRadioTest, AnAdvertThatFailsToShowBringsTheNoticeAndAsksForAnother) {
    service->LastRewarded()->FinishLoading();
    // The advert is loaded but refuses to show, which must end in the same notice as one that
    // never loaded.
    service->LastRewarded()->failNextShow = true;
    Answer(REWARDED);
    EXPECT_EQ(ShownId(), "D-06");
    EXPECT_EQ(RewardedRequests(), 2);
    FinishDialogue();
    EXPECT_TRUE(StillListed());
}

TEST_F(RewardedRadioTest, WithRewardedAdvertsSwitchedOffTheRequestIsAnsweredWithoutOne) {
    // Set after home has already made its request, so the count stays at 1 and that advert stays
    // unshown.
    ads->disableRewardAds = true;
    Answer(REWARDED);
    EXPECT_EQ(ShownId(), RequestDialogueId());
    EXPECT_EQ(RewardedRequests(), 1);
    EXPECT_EQ(service->LastRewarded()->shows, 0);
}

TEST_F(RewardedRadioTest, TheNoticeTellsThePlayerNoAdvertCouldBeShown) {
    Answer(REWARDED);
    DialoguePtr notice = ShownDialogue();
    ASSERT_TRUE(notice);
    ASSERT_FALSE(notice->dialogues.empty());
    std::string all;
    for (const std::string& line : notice->dialogues)
        all += line + " ";
    EXPECT_NE(all.find("advert"), std::string::npos) << all;
}

} // namespace talom::game::test
