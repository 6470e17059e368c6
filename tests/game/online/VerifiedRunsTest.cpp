// Verified runs on the leaderboard, played through taps against a service the test writes:
// the mark on the rows, the "verified only" switch with paging and the player's own row, the
// card's reason, and WATCH: the fetch, every way it can fail, and taps that overlap it.
#include "OnlineFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/online/LeaderboardEntry.h"
#include "game/online/ReplayWatch.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/Replays.h"
#include "support/FakeWeb.h"

namespace talom::game::test {
namespace {

using talom::test::FakeWeb;

// A record as the service gives it. `state` "" is an older service's: none of the new keys.
engine::Json Row(int rank, const std::string& name, const std::string& state, const std::string& reason = "",
                 const char* watchable = nullptr) {
    engine::Json r = {{"id", std::to_string(rank)},
                      {"rank", std::to_string(rank)},
                      {"user_id", "5eed00000000000" + std::to_string(rank)},
                      {"user_name", name},
                      {"device_model", "Phone"},
                      {"map_name", "Outskirts"},
                      {"level_name", "Gas Station"},
                      {"days", std::to_string(50 - rank)},
                      {"zombies_killed", "100"},
                      {"last_modified", "2026-12-24 18:02:11"}};
    if (!state.empty()) {
        r["verified"] = state == "verified" ? "true" : "false";
        r["verify_state"] = state;
        r["verify_reason"] = reason;
        r["watchable"] = watchable ? watchable : (state == "verified" ? "true" : "false");
    }
    return r;
}

std::string Page(const std::vector<engine::Json>& records) {
    engine::Json page = engine::Json::object();
    for (const engine::Json& r : records)
        page[r["rank"].get<std::string>()] = r;
    return page.dump();
}

// A replay of one short session, as this game (or another version) writes it.
std::string ReplayBytes(const std::string& version = Replays::GameVersion()) {
    ReplayFile file;
    ReplaySegment s;
    s.version = version;
    s.seed = 7;
    s.save = "{}";
    s.steps = 60;
    s.day = 3;
    file.segments.push_back(s);
    return file.Write();
}

FakeWeb::Answer Json200(const std::string& body) {
    return {200, body};
}

class VerifiedRunsTest : public OnlineFixture {
  protected:
    void TearDown() override {
        ReplayWatch::PlayReplay = nullptr;
        OnlineFixture::TearDown();
    }
    void Open(FakeWeb& web) {
        BuildScene(web.Url(), OnlineFixture::Record(3));
        driver->Tap("Scene/Title/LeaderboardButton");
        ASSERT_TRUE(Settle());
    }
    void TapAndSettle(const std::string& what) {
        driver->Tap(what);
        ASSERT_TRUE(Settle());
    }
    std::vector<engine::GameObject*> RowObjects() const {
        std::vector<engine::GameObject*> out;
        for (auto& child : driver->Require("RowList")->children())
            if (!child->IsDestroying()) out.push_back(child.get());
        return out;
    }
    // The rows shown, as "#rank name", with " +" on a row that carries the verified mark.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (engine::GameObject* row : RowObjects()) {
            auto* entry = row->GetComponent<LeaderboardEntry>();
            out.push_back(entry->rank->text + " " + entry->userName->text +
                          (entry->verifiedMark->activeInHierarchy() ? " +" : ""));
        }
        return out;
    }
    void TapRow(std::size_t i) {
        ASSERT_LT(i, RowObjects().size());
        driver->Tap(talom::test::Driver::CentreOf(RowObjects()[i]));
        driver->Advance(0.4f); // the card slides in
    }
    bool Shown(const std::string& name) const { return driver->IsShown(name); }
    // BACK (or CANCEL) on the fetch panel once it has slid in, and the time it takes to
    // slide away.
    void Back() {
        driver->Advance(0.35f);
        driver->Tap("ReplayWatchBack");
        driver->Advance(0.3f);
    }
    std::string TextOf(const std::string& name) const { return driver->TextOf(name); }
    // The last query the service was asked.
    static std::string Last(const FakeWeb& web) {
        auto q = web.Queries();
        return q.empty() ? "" : q.back();
    }
};

// Each row carries the mark only when the service says its run was verified; an older
// service says nothing, and its rows show as they always did.
TEST_F(VerifiedRunsTest, OnlyVerifiedRowsCarryTheMark) {
    FakeWeb web([](const std::string&) {
        return Json200(Page({Row(1, "Marta", "verified"), Row(2, "Kit", "pending", "Being checked."),
                             Row(3, "Ilse", "rejected", "The replay does not reach the claimed days."),
                             Row(4, "Old", ""), Row(5, "Anselm", "none")}));
    });
    Open(web);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"#1 Marta +", "#2 Kit", "#3 Ilse", "#4 Old", "#5 Anselm"}));
    EXPECT_EQ(Last(web), "leaderboard=1");
}

// The card of a run says it is verified, or why it is not; WATCH only on a verified run the
// service says it can serve.
TEST_F(VerifiedRunsTest, TheCardSaysWhyARunIsNotVerified) {
    struct Case {
        engine::Json record;
        bool verified;
        std::string reason; // "" when verified
        bool watch;
    };
    const std::vector<Case> cases = {
        {Row(1, "Marta", "verified"), true, "", true},
        {Row(2, "Jonas", "verified", "", "false"), true, "", false},
        {Row(3, "Kit", "pending", "Being checked."), false, "Not verified: Being checked.", false},
        {Row(4, "Ilse", "rejected"), false, "Not verified: The replay does not show this run.", false},
        {Row(5, "Anselm", "none", "No replay was sent with this run."), false,
         "Not verified: No replay was sent with this run.", false},
        {Row(6, "Old", ""), false, "Not verified.", false},
        {Row(7, "Sly", "pending", "", "true"), false, "Not verified: Being checked.", false},
    };
    std::vector<engine::Json> records;
    for (const Case& c : cases)
        records.push_back(c.record);
    FakeWeb web([&](const std::string&) { return Json200(Page(records)); });
    Open(web);
    ASSERT_EQ(Rows().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].record["user_name"].get<std::string>());
        TapRow(i);
        ASSERT_TRUE(Shown("UserInfo"));
        EXPECT_EQ(Shown("VerifiedRun"), cases[i].verified);
        EXPECT_EQ(Shown("VerifyReason"), !cases[i].verified);
        if (!cases[i].verified) {
            EXPECT_EQ(TextOf("VerifyReason"), cases[i].reason);
        }
        EXPECT_EQ(Shown("WatchRun"), cases[i].watch);
        driver->Tap("UserInfo");
        driver->Advance(0.4f);
        ASSERT_FALSE(Shown("UserInfo"));
    }
}

// "Verified only" lists verified runs, ranked among themselves, from the first page; the
// pages after it and the first page again keep the filter, the player's own row still comes
// with "You", and the switch off lists every run again.
TEST_F(VerifiedRunsTest, VerifiedOnlyKeepsToItsListWhilePaging) {
    FakeWeb web([](const std::string& q) {
        if (q == "leaderboard=1")
            return Json200(
                Page({Row(1, "Marta", "verified"), Row(2, "Kit", "pending"), Row(3, "Ilse", "verified")}));
        if (q == "leaderboard=1&verified=1")
            return Json200(Page({Row(1, "Marta", "verified"), Row(2, "Ilse", "verified")}));
        if (q == "leaderboard=2&verified=1") return Json200("{}");
        if (q.starts_with("user_id="))
            return Json200("{\"user\":" + Row(9, "Ana & Bo", "pending").dump() + "}");
        return FakeWeb::Answer{404, "{}"};
    });
    Open(web);
    EXPECT_FALSE(Shown("VerifiedOnlyOn"));
    TapAndSettle("VerifiedOnly");
    EXPECT_EQ(Last(web), "leaderboard=1&verified=1");
    EXPECT_TRUE(Shown("VerifiedOnlyOn"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"#1 Marta +", "#2 Ilse +"}));
    EXPECT_EQ(TextOf("Page"), "Page 1");

    TapAndSettle("Next");
    EXPECT_EQ(Last(web), "leaderboard=2&verified=1");
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(Shown("QueryMessage"));
    TapAndSettle("Home");
    EXPECT_EQ(Last(web), "leaderboard=1&verified=1");
    EXPECT_EQ(Rows().size(), 2u);

    TapAndSettle("You");
    EXPECT_TRUE(Last(web).starts_with("user_id="));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"#9 Ana & Bo"}));

    TapAndSettle("VerifiedOnly");
    EXPECT_EQ(Last(web), "leaderboard=1");
    EXPECT_FALSE(Shown("VerifiedOnlyOn"));
    EXPECT_EQ(Rows().size(), 3u);
}

// The switch flipped twice while the filtered page is slow to come: the list shows what the
// switch says last, and the late reply changes nothing. Closed and opened again, the board
// keeps the filter.
TEST_F(VerifiedRunsTest, ASlowReplyToAnOldFilterIsDropped) {
    FakeWeb web([](const std::string& q) {
        if (q == "leaderboard=1&verified=1") {
            FakeWeb::Answer slow = Json200(Page({Row(1, "Marta", "verified"), Row(2, "Ilse", "verified")}));
            slow.delayMs = 400;
            return slow;
        }
        return Json200(
            Page({Row(1, "Marta", "verified"), Row(2, "Kit", "pending"), Row(3, "Ilse", "verified")}));
    });
    Open(web);
    driver->Tap("VerifiedOnly");
    EXPECT_TRUE(Shown("Loading"));
    driver->Tap("VerifiedOnly");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(web.Asked("leaderboard=1&verified=1"), 1);
    EXPECT_FALSE(Shown("VerifiedOnlyOn"));
    EXPECT_EQ(Rows().size(), 3u);

    TapAndSettle("VerifiedOnly");
    driver->Tap("Close");
    driver->Tap("Scene/Title/LeaderboardButton");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Last(web), "leaderboard=1&verified=1");
    EXPECT_TRUE(Shown("VerifiedOnlyOn"));
    EXPECT_EQ(Rows().size(), 2u);
}

// WATCH fetches the row's replay by its public handle and hands a replay this game can play
// to the window; the panel says so while it starts.
TEST_F(VerifiedRunsTest, WatchFetchesTheReplayByTheRowsHandle) {
    const std::string bytes = ReplayBytes();
    FakeWeb web([&](const std::string& q) {
        if (q.starts_with("replay=")) return FakeWeb::Answer{200, bytes, "application/octet-stream"};
        return Json200(Page({Row(1, "Marta", "verified"), Row(2, "Kit", "pending")}));
    });
    std::vector<std::shared_ptr<const ReplayFile>> played;
    ReplayWatch::PlayReplay = [&](std::shared_ptr<const ReplayFile> f) { played.push_back(std::move(f)); };
    Open(web);
    TapRow(0);
    driver->Tap("WatchRun");
    EXPECT_TRUE(Shown("ReplayWatchSpinner"));
    EXPECT_EQ(TextOf("ReplayWatchTitle"), "WATCH Marta");
    EXPECT_EQ(TextOf("ReplayWatchMessage"), "Fetching the replay...");
    EXPECT_EQ(TextOf("ReplayWatchBack"), "CANCEL");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Last(web), "replay=5eed000000000001");
    ASSERT_EQ(played.size(), 1u);
    ASSERT_EQ(played[0]->segments.size(), 1u);
    EXPECT_EQ(played[0]->segments[0].day, 3);
    EXPECT_EQ(ReplayWatch::Instance->state(), ReplayWatch::State::Starting);
    EXPECT_FALSE(Shown("ReplayWatchBack"));
}

// Every way a fetch can fail ends in a plain sentence and BACK, which leaves the player on the
// card they came from; nothing is played.
TEST_F(VerifiedRunsTest, AFailedFetchSaysWhyAndGoesBackToTheCard) {
    const std::string good = ReplayBytes();
    struct Case {
        std::string what;
        FakeWeb::Answer answer;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"not served", {404, "{\"error\":\"no replay\"}"}, "This run has no replay to watch."},
        {"service fault", {500, "oops"}, "The leaderboard could not send the replay (error 500)."},
        {"not a replay",
         {200, "{\"days\":9999}", "application/octet-stream"},
         "The replay arrived damaged and can't be played."},
        {"cut short",
         {200, good.substr(0, good.size() / 2), "application/octet-stream"},
         "The replay arrived damaged and can't be played."},
        {"another version",
         {200, ReplayBytes("0.0.1"), "application/octet-stream"},
         "This run was recorded by version 0.0.1 of the game, and this is version " + Replays::GameVersion() +
             ": it can't be played here."},
    };
    std::size_t current = 0;
    FakeWeb web([&](const std::string& q) {
        if (q.starts_with("replay=")) return cases[current].answer;
        return Json200(Page({Row(1, "Marta", "verified")}));
    });
    int played = 0;
    ReplayWatch::PlayReplay = [&](std::shared_ptr<const ReplayFile>) { ++played; };
    Open(web);
    TapRow(0);
    for (current = 0; current < cases.size(); ++current) {
        SCOPED_TRACE(cases[current].what);
        TapAndSettle("WatchRun");
        EXPECT_EQ(TextOf("ReplayWatchMessage"), cases[current].says);
        EXPECT_TRUE(Shown("ReplayWatchFailed"));
        EXPECT_FALSE(Shown("ReplayWatchSpinner"));
        EXPECT_EQ(TextOf("ReplayWatchBack"), "BACK");
        Back();
        EXPECT_FALSE(Shown("ReplayWatchPanel"));
        EXPECT_TRUE(Shown("UserInfo"));
    }
    EXPECT_EQ(played, 0);

    // Another screen (a daily board) asks for a day's run by its handle and date.
    current = 0;
    ReplayWatch::Watch("5eed000000000001", "2026-12-25", "Marta");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Last(web), "replay=5eed000000000001&daily=2026-12-25");
    Back();

    // The network down: the service gone since the page came.
    web.Stop();
    TapAndSettle("WatchRun");
    EXPECT_EQ(TextOf("ReplayWatchMessage"),
              "The leaderboard can't be reached right now. Check your connection and try again.");
    EXPECT_EQ(played, 0);
}

// CANCEL mid-download lets the fetch go: the replay that comes after is not played and the
// panel stays closed. A second tap while a fetch runs fetches nothing more, and the replay
// plays once.
TEST_F(VerifiedRunsTest, CancelMidDownloadAndASecondTapPlayNothingTwice) {
    const std::string bytes = ReplayBytes();
    FakeWeb web([&](const std::string& q) {
        if (q.starts_with("replay=")) return FakeWeb::Answer{200, bytes, "application/octet-stream", 600};
        return Json200(Page({Row(1, "Marta", "verified")}));
    });
    int played = 0;
    ReplayWatch::PlayReplay = [&](std::shared_ptr<const ReplayFile>) { ++played; };
    Open(web);
    TapRow(0);
    driver->Tap("WatchRun");
    Back();
    EXPECT_FALSE(Shown("ReplayWatchPanel"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(web.Asked("replay="), 1);
    EXPECT_EQ(played, 0);
    EXPECT_FALSE(Shown("ReplayWatchPanel"));

    // Cancelled again, and asked again (by another screen) while the panel slides away: it
    // comes back and fetches anew. The panel covers the card, so the finger's second tap on
    // WATCH lands on it; a screen that asks again for the run being fetched changes nothing.
    driver->Tap("WatchRun");
    driver->Advance(0.35f);
    driver->Tap("ReplayWatchBack");
    ReplayWatch::Watch("5eed000000000001", "", "Marta");
    driver->Tap(driver->CentreOf("WatchRun"));
    ReplayWatch::Watch("5eed000000000001", "", "Marta");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Shown("ReplayWatchPanel"));
    EXPECT_NEAR(driver->Require("ReplayWatchPlate")->transform().localPosition.y, 40, 1) << "slid in again";
    EXPECT_EQ(web.Asked("replay="), 3);
    EXPECT_EQ(played, 1);
}

// A recording keeps a fetched replay as one short line, and that line reads back as the same
// verdict (without the replay), so the player's own replay never carries another's run.
TEST(ReplayWatchVerdict, ARecordingsSummaryReadsBackAlike) {
    engine::HttpRequest reply;
    reply.result = engine::HttpResult::Success;
    reply.responseCode = 200;
    for (const std::string& body : {ReplayBytes(), ReplayBytes("0.0.1"), std::string("junk")}) {
        reply.text = body;
        const ReplayWatch::Verdict first = ReplayWatch::Judge(reply);
        reply.text = first.Summary();
        EXPECT_LT(reply.text.size(), 200u);
        const ReplayWatch::Verdict again = ReplayWatch::Judge(reply);
        EXPECT_EQ(again.kind, first.kind);
        EXPECT_EQ(again.message, first.message);
        EXPECT_FALSE(again.file);
    }
    reply.text = "talom-watch 99\nforged";
    EXPECT_EQ(ReplayWatch::Judge(reply).kind, ReplayWatch::Verdict::Kind::Damaged);
}

} // namespace
} // namespace talom::game::test
