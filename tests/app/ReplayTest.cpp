// Every run is a replay: the bot plays the real game at an uneven frame rate while the
// session is recorded, and the recording played again headless, step by step or at another
// frame rate, writes every save exactly as it was written, at the same step. An input moved
// by one step is caught; sessions chain through the saves between them.
#include "BotReplays.h"
#include "SaveFolderTest.h"
#include "WatchTaps.h"
#include "app/Autoplay.h"
#include "app/Invariants.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "game/data/Globals.h"
#include "game/data/Persistence.h"
#include "game/history/RunHistory.h"
#include "game/history/RunRecord.h"
#include "game/online/LeaderboardEntry.h"
#include "game/online/ReplayWatch.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayVerifier.h"
#include "game/replay/Replays.h"
#include "game/scene/ReplayApp.h"
#include "game/scene/SceneBuilder.h"
#include "game/scene/SceneBuilderCampaign.h"
#include "game/screens/Application.h"
#include "game/screens/ReleaseNotes.h"
#include "support/Driver.h"
#include "support/FakeWeb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace talom::test {

using namespace talom::engine;
using game::Persistence;
using game::ReplayEvent;
using game::ReplayFile;
using game::ReplaySegment;

namespace {

class ReplayTest : public SaveFolderTest {
  protected:
    ReplayTest() : SaveFolderTest("talom-replay-test-") {}

    std::string PlaySession(uint64_t seed, long actions, std::vector<float> frames, float speed = 1) {
        return PlayRecordedSession(seed, actions, std::move(frames), speed);
    }

    static ReplayFile Read(const std::string& path) {
        std::string why;
        auto file = ReplayFile::Load(path, &why);
        EXPECT_TRUE(file) << why;
        return file ? *file : ReplayFile{};
    }

    static game::ReplayReport Verify(const ReplayFile& file, float frameSeconds = 0) {
        game::ReplayVerifyOptions options;
        options.frameSeconds = frameSeconds;
        return game::ReplayVerifier::Verify(file, &app::ReplayApp::BuildGame, options);
    }

    static std::string Lines(const game::ReplayReport& report) {
        std::string all;
        for (const auto& s : report.sessions)
            all += s.Line() + "\n";
        return all;
    }
};

std::size_t CountOf(const ReplaySegment& s, ReplayEvent::Kind kind) {
    return std::count_if(s.events.begin(), s.events.end(),
                         [kind](const ReplayEvent& e) { return e.kind == kind; });
}

} // namespace

// A new player from the title, the name, the tutorial and on into the campaign, at frames
// of 7, 16 and 33 ms mixed; played again step by step and at steady 25 ms frames.
TEST_F(ReplayTest, ABotCampaignAtAnUnevenFrameRatePlaysAgainAtAnotherWithEverySaveAlike) {
    ASSERT_TRUE(Persistence::Save(game::Globals::FreshSaveData()));
    const std::string path = PlaySession(11, 400, {0.007f, 0.016f, 0.033f, 0.016f, 0.007f});
    const ReplayFile file = Read(path);
    ASSERT_EQ(file.segments.size(), 1u);
    const ReplaySegment& s = file.segments[0];
    EXPECT_GE(s.SaveCount(), 3u) << "a name, the tutorial's end and a location left at least";
    EXPECT_GT(CountOf(s, ReplayEvent::Kind::Reply), 0u)
        << "the leaderboard's replies came at their own steps";
    EXPECT_EQ(Read(path).segments[0].EndDigest(), Sha256Of(*Files::ReadAllText(Persistence::SaveFile())))
        << "the replay's last save is the save on disk";

    for (float frame : {0.f, 0.025f}) {
        const game::ReplayReport report = Verify(file, frame);
        EXPECT_TRUE(report.ok) << "frames of " << frame << " s:\n" << Lines(report);
        ASSERT_EQ(report.sessions.size(), 1u);
        EXPECT_EQ(report.sessions[0].matched, s.SaveCount());
        EXPECT_EQ(report.sessions[0].day, s.day);
        EXPECT_EQ(report.sessions[0].kills, s.kills);
    }
}

// The tap that names the player lets go one step later: the save it makes comes a step
// later too, and the verification says which save and where.
TEST_F(ReplayTest, OneInputMovedByOneStepFailsTheVerification) {
    ASSERT_TRUE(Persistence::Save(game::Globals::FreshSaveData()));
    ReplayFile file = Read(PlaySession(12, 40, {}));
    ASSERT_EQ(file.segments.size(), 1u);
    ASSERT_TRUE(MoveTheReleaseBeforeTheFirstSave(file.segments[0]));
    std::string why;
    auto reread = ReplayFile::Read(file.Write(), &why);
    ASSERT_TRUE(reread) << why;

    const game::ReplayReport report = Verify(*reread);
    EXPECT_FALSE(report.ok) << Lines(report);
    EXPECT_NE(Lines(report).find("MISMATCH: save 1"), std::string::npos) << Lines(report);
}

// Two sessions of one campaign: the second starts from the save the first wrote last,
// goes into the same file, and both play again alike. A save changed between them breaks
// the chain, and the verification says so.
TEST_F(ReplayTest, SessionsOfACampaignChainThroughTheirSaves) {
    game::SaveData start = game::Globals::FreshSaveData();
    start.isTutorialDone = true;
    start.name = "Ada";
    ASSERT_TRUE(Persistence::Save(start));
    const std::string first = PlaySession(21, 120, {0.016f, 0.033f});
    const std::string second = PlaySession(22, 120, {0.007f}, 2);
    EXPECT_EQ(first, second) << "the campaign keeps one replay";
    ReplayFile file = Read(second);
    ASSERT_EQ(file.segments.size(), 2u);
    EXPECT_EQ(file.segments[1].StartDigest(), file.segments[0].EndDigest());
    EXPECT_NE(file.segments[0].seed, file.segments[1].seed);
    const game::ReplayReport report = Verify(file);
    EXPECT_TRUE(report.ok) << Lines(report);

    file.segments[1].save = Persistence::Serialise(start);
    const game::ReplayReport broken = Verify(file);
    EXPECT_FALSE(broken.ok);
    ASSERT_EQ(broken.sessions.size(), 2u);
    EXPECT_TRUE(broken.sessions[0].ok);
    EXPECT_FALSE(broken.sessions[1].followsOn) << Lines(broken);
}

// A replay that cannot be read is set aside, never written over, and the campaign's
// recording goes on in a fresh file.
TEST_F(ReplayTest, ADamagedReplayIsKeptAsideAndRecordingGoesOn) {
    game::SaveData start = game::Globals::FreshSaveData();
    start.isTutorialDone = true;
    start.name = "Ada";
    ASSERT_TRUE(Persistence::Save(start));
    const std::string path = PlaySession(31, 10, {});
    ASSERT_TRUE(Files::WriteAllTextAtomic(path, "TALOMRPL garbage"));
    EXPECT_EQ(PlaySession(32, 10, {}), path);
    EXPECT_EQ(*Files::ReadAllText(path + ".damaged"), "TALOMRPL garbage");
    EXPECT_EQ(Read(path).segments.size(), 1u);
    EXPECT_TRUE(Verify(Read(path)).ok);
}

// A run begun and ended within one session (the practice street left, then a death) is
// watched from that session's replay; the campaign begun by the death gets a replay of its
// own with its next session, and its run names both.
TEST_F(ReplayTest, TheRecordOfRunsNamesTheReplaysThatShowEachRun) {
    ASSERT_TRUE(Persistence::Save(game::Globals::FreshSaveData()));
    const std::string first = PlaySession(5, 400, {});
    auto runs = [] { return *engine::JsonReader::Parse(*Files::ReadAllText(game::RunHistory::FilePath())); };
    engine::Json doc = runs();
    ASSERT_GE(doc["runs"].size(), 1u) << "the bot died in its first campaign";
    const std::string name = std::filesystem::path(first).filename().string();
    EXPECT_EQ(doc["runs"][0]["replays"], engine::Json::array({name}));
    EXPECT_EQ(doc["campaign"]["replays"], engine::Json::array({name}))
        << "the next campaign begins in it too";

    const std::string second = PlaySession(6, 20, {});
    EXPECT_NE(second, first) << "the campaign begun by the death has a replay of its own";
    doc = runs();
    EXPECT_EQ(doc["campaign"]["replays"],
              engine::Json::array({name, std::filesystem::path(second).filename().string()}));
    game::RunRecord run = *game::RunRecord::FromJson(doc["runs"][0]);
    EXPECT_EQ(game::Replays::FilesForRun(run), std::vector<std::string>{first});
    EXPECT_TRUE(run.beganMidway) << "the first run began when the practice street was left";
    EXPECT_EQ(game::Replays::SessionsOfRun(run).segments.size(), 1u);
    // The campaign begun by the death: the last session of the first replay, then its own.
    game::RunRecord under = run;
    under.replays = doc["campaign"]["replays"].get<std::vector<std::string>>();
    under.beganMidway = doc["campaign"]["beganMidway"].get<bool>();
    const game::ReplayFile both = game::Replays::SessionsOfRun(under);
    ASSERT_EQ(both.segments.size(), 2u);
    EXPECT_EQ(both.segments[1].StartDigest(), both.segments[0].EndDigest()) << "they play on as one";
    EXPECT_TRUE(Verify(both).ok) << Lines(Verify(both));
    run.replays = {"../talom_sav.json", name};
    EXPECT_EQ(game::Replays::FilesForRun(run), std::vector<std::string>{first})
        << "names only, in the folder";
}

#ifdef TALOM_VERIFY_BIN
namespace {
struct VerifyRun {
    int status = -1;
    nlohmann::json line;
};
// Runs talom-verify, as the leaderboard does, on `bytes` given on its standard input.
VerifyRun RunVerifier(const std::string& bytes, const std::string& folder) {
    const std::string in = folder + "/upload.replay", out = folder + "/verdict.json";
    EXPECT_TRUE(Files::WriteAllTextAtomic(in, bytes).ok);
    const std::string command =
        std::string("'") + TALOM_VERIFY_BIN + "' - < '" + in + "' > '" + out + "' 2>/dev/null";
    const int raw = std::system(command.c_str());
    VerifyRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const std::string text = Files::ReadAllText(out).value_or("");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one line: " << text;
    run.line = nlohmann::json::parse(text, nullptr, false);
    return run;
}
} // namespace

// The file as it stands while the session goes on, written at a save point: it ends on the
// step that saved, with no end noted. That is what the game uploads; it verifies.
TEST_F(ReplayTest, ASessionWrittenAtASavePointVerifiesWhileItGoesOn) {
    ASSERT_TRUE(Persistence::Save(game::Globals::FreshSaveData()));
    const ReplayFile whole = Read(PlaySession(23, 300, {0.016f, 0.033f}));
    ASSERT_EQ(whole.segments.size(), 1u);
    ReplayFile live = whole;
    ReplaySegment& s = live.segments[0];
    auto save = std::find_if(s.events.begin(), s.events.end(),
                             [](const ReplayEvent& e) { return e.kind == ReplayEvent::Kind::Save; });
    ASSERT_NE(save, s.events.end());
    s.steps = save->step;
    s.events.erase(std::next(save), s.events.end());
    const game::ReplayReport report = Verify(live);
    EXPECT_TRUE(report.ok) << Lines(report);
    // Cut one step earlier, the save was never reached: that is still caught.
    s.steps -= 1;
    EXPECT_FALSE(Verify(live).ok);
}

// The verifier on its own, in its own process, as the service runs it: a bot campaign's
// replay verifies and says the day and kills it reached; the same with one release moved a
// step is not verified and says why; bytes that are no replay, or a replay cut short, are
// refused with their reason.
TEST_F(ReplayTest, TheVerifierExecutableJudgesAReplayOnItsOwn) {
    ASSERT_TRUE(Persistence::Save(game::Globals::FreshSaveData()));
    const std::string path = PlaySession(31, 300, {0.016f, 0.033f});
    const ReplayFile file = Read(path);
    ASSERT_EQ(file.segments.size(), 1u);
    const std::string whole = *Files::ReadAllText(path);

    ReplayFile moved = file;
    ASSERT_TRUE(MoveTheReleaseBeforeTheFirstSave(moved.segments[0]));

    struct Case {
        const char* what;
        std::string bytes;
        int status;
        bool verified;
        const char* reason; // a piece of it; "" when verified
    } cases[] = {
        {"the bot's campaign", whole, 0, true, ""},
        {"one release a step later", moved.Write(), 1, false, "save 1 was written at step"},
        {"not a replay", "days=9999&kills=1", 2, false, ""},
        {"cut short", whole.substr(0, whole.size() / 2), 2, false, ""},
        {"nothing at all", "", 2, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VerifyRun run = RunVerifier(c.bytes, folder.string());
        EXPECT_EQ(run.status, c.status);
        ASSERT_TRUE(run.line.is_object());
        EXPECT_EQ(run.line.value("verified", !c.verified), c.verified);
        if (c.verified) {
            EXPECT_EQ(run.line.value("days", -1), file.segments[0].day);
            EXPECT_EQ(run.line.value("kills", -1), file.segments[0].kills);
            EXPECT_FALSE(run.line.contains("reason"));
        } else {
            const std::string reason = run.line.value("reason", "");
            EXPECT_FALSE(reason.empty());
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        }
    }
}
#endif

namespace {

// Every file under a folder with what it holds.
std::map<std::string, std::string> FilesUnder(const std::filesystem::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file()) out[e.path().string()] = Files::ReadAllText(e.path().string()).value_or("");
    return out;
}

} // namespace

// A bot's campaign, recorded and served by the leaderboard as a verified run: the player
// opens the leaderboard on the title, taps the row and WATCH, and the replay plays in the
// viewer to the days it recorded, then BACK closes it. Watching changes none of the player's
// files, the player's own replay keeps the fetch as one short line (and still plays again
// alike), and the game comes back to the leaderboard with its filter.
TEST_F(ReplayTest, AVerifiedRunIsWatchedFromTheLeaderboardToItsRecordedDays) {
    ASSERT_TRUE(Persistence::Save(game::Globals::FreshSaveData()));
    const std::string served = *Files::ReadAllText(PlaySession(21, 300, {}));
    const ReplayFile recorded = *ReplayFile::Read(served);
    const int recordedDays = recorded.segments.back().day;
    ASSERT_GE(recordedDays, 2) << "a campaign worth watching";

    // The watcher: a player of their own, in a folder of their own.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    game::SaveData me = game::Globals::FreshSaveData();
    me.name = "Watcher";
    me.isTutorialDone = true;
    ASSERT_TRUE(Persistence::Save(me));
    const std::string handle = "5eed00000000a001";
    FakeWeb web([&](const std::string& q) -> FakeWeb::Answer {
        if (q == "replay=" + handle) return {200, served, "application/octet-stream"};
        if (q.starts_with("leaderboard=")) {
            nlohmann::ordered_json row = {{"id", "1"},
                                          {"rank", "1"},
                                          {"user_id", handle},
                                          {"user_name", "Bot"},
                                          {"days", std::to_string(recordedDays)},
                                          {"zombies_killed", "1"},
                                          {"verified", "true"},
                                          {"verify_state", "verified"},
                                          {"verify_reason", ""},
                                          {"watchable", "true"}};
            return {200, nlohmann::ordered_json{{"1", row}}.dump()};
        }
        return {200, "{}"};
    });
    const app::AppOptions options = app::AppOptions::Current();
    app::AppOptions::Current().leaderboardUrl = web.Url();

    Watched watched;
    std::string ownReplay;
    {
        Driver d;
        game::Replays::SeedSession(5);
        app::ReplayApp::BuildGame(d.engine(), ReplaySegment{});
        auto recording = app::ReplayApp::Record(d.engine());
        ownReplay = recording->path();
        watched = WatchTheFirstRow(d);
    }
    ASSERT_TRUE(watched.replay) << watched.problem;
    EXPECT_TRUE(watched.marked);
    EXPECT_TRUE(watched.quit) << "the session ends for the replay";
    EXPECT_TRUE(watched.back.leaderboard);
    const std::shared_ptr<const ReplayFile> fetched = watched.replay;
    app::WatchReturn back = watched.back;
    EXPECT_EQ(web.Asked("replay="), 1);
    ASSERT_EQ(fetched->segments.size(), recorded.segments.size());

    // The player's own replay: the fetch is one short line, and the session plays again alike.
    const ReplayFile own = Read(ownReplay);
    ASSERT_EQ(own.segments.size(), 1u);
    std::size_t replies = 0;
    for (const ReplayEvent& e : own.segments[0].events)
        if (e.kind == ReplayEvent::Kind::Reply) {
            ++replies;
            EXPECT_LT(e.text.size(), 1024u) << "a reply kept whole in the player's replay";
        }
    EXPECT_GE(replies, 2u) << "the page and the fetch";
    EXPECT_LT(Files::ReadAllText(ownReplay)->size(), served.size());
    EXPECT_TRUE(Verify(own).ok) << Lines(Verify(own));

    // The viewer plays it to its end, at 16x, and the strip shows the days as they pass.
    const auto filesBefore = FilesUnder(folder);
    bool closed = false;
    const int lastDayShown = DayAtTheEnd(*fetched, &closed);
    EXPECT_TRUE(closed) << "BACK on the strip closes it";
    EXPECT_EQ(lastDayShown, recordedDays);
    EXPECT_EQ(FilesUnder(folder), filesBefore) << "watching touched the player's files";
    EXPECT_EQ(app::AppOptions::Current().leaderboardUrl, web.Url()) << "the player's switches come back";

    // And the game comes back to the leaderboard with its filter, in a session that is
    // recorded as opening there, so it plays again alike.
    std::string returned;
    {
        Driver d;
        back.verifiedOnly = true;
        back.Restore();
        game::Replays::SeedSession(6);
        game::SceneBuilder::Build(game::SceneBuilder::GameOptions());
        auto recording = app::ReplayApp::Record(d.engine());
        app::AppOptions::Current().leaderboardOnStart = 0;
        returned = recording->path();
        EXPECT_TRUE(d.IsShown("Leaderboard"));
        EXPECT_TRUE(d.IsShown("VerifiedOnlyOn"));
        ASSERT_TRUE(StepUntil(d, [&] { return d.Find("RowList")->childCount() > 0; }));
        d.Tap(Driver::CentreOf(ShownNamed(d.Require("Leaderboard"), "Close")));
        d.Advance(1);
        EXPECT_FALSE(d.IsShown("Leaderboard"));
    }
    EXPECT_EQ(web.Queries().back(), "leaderboard=1&verified=1");
    const ReplayFile again = Read(returned);
    ASSERT_EQ(again.segments.size(), 2u);
    EXPECT_NE(again.segments[1].flags.find("--leaderboard-open-verified"), std::string::npos);
    EXPECT_TRUE(Verify(again).ok) << Lines(Verify(again));
    app::AppOptions::Current() = options;
}

// A later launch of a named player: this version's notes were seen before, so the title
// comes up without them and the first tap opens the leaderboard. The file that remembers the
// notes lives beside the save, outside what a session records; the session's switches carry
// it, so the session plays again the same way (the notes do not come up to take that tap).
TEST_F(ReplayTest, ALaterLaunchPlaysAgainWithoutTheNotesSeenBefore) {
    game::SaveData me = game::Globals::FreshSaveData();
    me.name = "Watcher";
    me.isTutorialDone = true;
    ASSERT_TRUE(Persistence::Save(me));
    ASSERT_TRUE(
        Files::WriteAllTextAtomic(game::ReleaseNotes::SeenFilePath(), game::SceneBuilderCampaign::VERSION));
    FakeWeb web([](const std::string&) { return FakeWeb::Answer{200, "{}"}; });
    const app::AppOptions options = app::AppOptions::Current();
    app::AppOptions::Current().leaderboardUrl = web.Url();
    std::string path;
    {
        Driver d;
        game::Replays::SeedSession(8);
        app::ReplayApp::BuildGame(d.engine(), ReplaySegment{});
        auto recording = app::ReplayApp::Record(d.engine());
        path = recording->path();
        d.Advance(1);
        ASSERT_FALSE(ShownNamed(d.root(), "ReleaseNotes"));
        d.Tap(Driver::CentreOf(ShownNamed(d.root(), "LeaderboardButton")));
        ASSERT_TRUE(
            StepUntil(d, [&] { return web.Asked("leaderboard=1") == 1 && d.IsShown("QueryMessage"); }));
    }
    app::AppOptions::Current() = options;
    const ReplayFile file = Read(path);
    ASSERT_EQ(file.segments.size(), 1u);
    EXPECT_NE(file.segments[0].flags.find("--notes-seen"), std::string::npos) << file.segments[0].flags;
    EXPECT_TRUE(Verify(file).ok) << Lines(Verify(file));
}

} // namespace talom::test
