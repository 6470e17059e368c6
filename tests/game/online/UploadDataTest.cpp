// The upload indicator on the map against a real service: first upload, a longer run kept,
// equal days uploaded again, the service down, the tutorial, and the bubble's three seconds.
#include "OnlineFixture.h"

#include "engine/ui/Text.h"
#include "game/LessonsProbe.h"
#include "game/data/Database.h"
#include "game/online/UploadData.h"

namespace talom::game::test {
namespace {

class UploadDataTest : public OnlineFixture {
  protected:
    // Opens the map (the indicator becomes active) and waits for the exchange to end.
    void OpenMap() {
        driver->Require("Map")->SetActive(true);
        // On a timeout this ASSERT leaves only OpenMap; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(Settle());
    }
    // The one status icon showing, by name.
    std::string Icon() const {
        std::string shown;
        // Joins the names of all active icons, for example "Uploading+Failed", and gives "" for
        // none. Comparing with a single name therefore also proves that the other three are
        // hidden.
        for (const char* name : {"Uploading", "Success", "Failed", "Halted"})
            if (driver->Require(name)->activeSelf()) shown += (shown.empty() ? "" : "+") + std::string(name);
        return shown;
    }
    std::string Bubble() const {
        return driver->Require("UploadInfoText")->GetComponent<engine::Text>()->text;
    }
    bool BubbleOpen() const { return driver->Require("UploadInfo")->activeInHierarchy(); }
    UploadData& Indicator() const { return *driver->Require("UploadData")->GetComponent<UploadData>(); }
};

TEST_F(UploadDataTest, FirstUploadOfANewPlayer) {
    TestService service;
    BuildScene(service.Url(), Record(5, 33));
    // Activated directly instead of through OpenMap, because the in-progress state has to be read
    // before any frame lets the reply in.
    driver->Require("Map")->SetActive(true);
    EXPECT_EQ(Icon(), "Uploading");
    EXPECT_EQ(Bubble(), Indicator().uploadInProgress);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Icon(), "Success");
    EXPECT_EQ(Bubble(), Indicator().uploadSuccess + " New longest day survived: 5");
    EXPECT_EQ(Indicator().highestDay, 5);
    EXPECT_EQ(service.Posts(), 1);
    EXPECT_EQ(service.UserRecord(PlayerId)["user"]["days"], "5");
}

// The service holds 12 days and the game offers 3, so the stored run must survive: the 90 zombies
// read back at the end are the seeded ones, not the 4 of the new run.
TEST_F(UploadDataTest, ALongerRunOnTheServiceHaltsTheUpload) {
    TestService service;
    service.Upload(PlayerId, PlayerName, 12, 90);
    BuildScene(service.Url(), Record(3, 4));
    OpenMap();
    EXPECT_EQ(Icon(), "Halted");
    EXPECT_EQ(Bubble(), Indicator().uploadHalted + " Your longest day survived: 12");
    EXPECT_EQ(Indicator().highestDay, 12);
    EXPECT_EQ(service.Posts(), 1) << "only the seeding upload";
    EXPECT_EQ(service.UserRecord(PlayerId)["user"]["zombies_killed"], "90");
}

// A tie of 12 against 12 counts as an upload. The changed name and the drop from 90 zombies to 15
// show that the record was overwritten rather than kept.
TEST_F(UploadDataTest, EqualDaysUploadAgainWithTheNewRunsValues) {
    TestService service;
    service.Upload(PlayerId, "Old name", 12, 90);
    BuildScene(service.Url(), Record(12, 15));
    OpenMap();
    EXPECT_EQ(Icon(), "Success");
    EXPECT_EQ(Bubble(), Indicator().uploadSuccess + " New longest day survived: 12");
    const engine::Json user = service.UserRecord(PlayerId)["user"];
    EXPECT_EQ(user["user_name"], PlayerName);
    EXPECT_EQ(user["zombies_killed"], "15");
}

TEST_F(UploadDataTest, ServiceDownShowsTheFailureStateAndThePlayGoesOn) {
    BuildScene(RefusedUrl(), Record(4));
    const long before = driver->Frame();
    OpenMap();
    EXPECT_EQ(Icon(), "Failed");
    EXPECT_EQ(Bubble(), Indicator().uploadFailed);
    EXPECT_LT(driver->Frame() - before, 600) << "frames kept running while the request failed";
}

TEST_F(UploadDataTest, AFailedUploadIsAFailure) {
    // No record yet, so the run is uploaded; the upload itself is refused.
    CannedService canned("null", 200, 503);
    BuildScene(canned.Url(), Record(4));
    OpenMap();
    // One GET, answered "null" with 200, and one POST, answered 503. A count of 1 would mean that
    // the upload was never tried.
    EXPECT_EQ(canned.Requests(), 2);
    EXPECT_EQ(Icon(), "Failed");
    EXPECT_EQ(Bubble(), Indicator().uploadFailed);
}

// Each body arrives with status 200, so the failure has to come from its content: days missing,
// days not a number, a list, a cut-off object and an error message.
TEST_F(UploadDataTest, RepliesThatCannotBeComparedAreFailures) {
    const char* replies[] = {"{\"user\":{\"rank\":\"1\"}}", "{\"user\":{\"days\":\"lots\"}}", "[1,2]",
                             "{\"user\":{\"days\":\"4\"", "{'_error_':'busy'}"};
    for (const char* reply : replies) {
        CannedService canned(reply);
        BuildScene(canned.Url(), Record(4));
        OpenMap();
        EXPECT_EQ(Icon(), "Failed") << reply;
        EXPECT_EQ(canned.Requests(), 1) << reply << ": nothing may be uploaded";
        // Each pass builds a whole scene, so the old driver is destroyed before a new one is made;
        // the next pass would otherwise start beside the previous scene.
        driver.reset();
        driver = std::make_unique<talom::test::Driver>();
    }
}

TEST_F(UploadDataTest, TheTutorialKeepsTheIndicatorInProgress) {
    TestService service;
    LessonsProbe lessons;
    BuildScene(service.Url(), Record(1));
    OpenMap();
    // Two further seconds give a late request or icon change the chance to show itself before the
    // checks.
    driver->Advance(2);
    EXPECT_EQ(Icon(), "Uploading");
    EXPECT_EQ(Bubble(), Indicator().uploadInProgress);
    EXPECT_EQ(service.Posts(), 0);
    EXPECT_TRUE(service.UserRecord(PlayerId).is_null());
}

TEST_F(UploadDataTest, EveryActivationAsksAgain) {
    TestService service;
    BuildScene(service.Url(), Record(2));
    OpenMap();
    EXPECT_EQ(Icon(), "Success");
    driver->Require("Map")->SetActive(false);
    // Hiding the map clears the result, so the 2 shown after the next opening must come from a new
    // reply.
    EXPECT_EQ(Indicator().highestDay, 0);
    // A death later: the new campaign is shorter than the stored run.
    Database::Instance->GetSaveData().day = 1;
    // Day 1 now meets the 2 days stored by the first opening, which halts the upload.
    OpenMap();
    EXPECT_EQ(Icon(), "Halted");
    EXPECT_EQ(Bubble(), Indicator().uploadHalted + " Your longest day survived: 2");
}

TEST_F(UploadDataTest, TheBubbleStaysThreeSecondsAfterTheLastTap) {
    TestService service;
    BuildScene(service.Url(), Record(2));
    OpenMap();
    EXPECT_FALSE(BubbleOpen());
    driver->Tap("UploadData");
    EXPECT_TRUE(BubbleOpen());
    driver->Advance(2);
    driver->Tap("UploadData");
    // This is 4.5 seconds after the first tap and 2.5 after the second. Counted from the first tap
    // the bubble would have closed at 3; counted from the second it closes at 5, before the last
    // check at 5.5.
    driver->Advance(2.5f);
    EXPECT_TRUE(BubbleOpen()) << "the second tap restarted the three seconds";
    driver->Advance(1);
    EXPECT_FALSE(BubbleOpen());
}

} // namespace
} // namespace talom::game::test
