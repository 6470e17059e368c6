// Uploads proven by their replays: the bot plays campaigns of the real game, each one is
// uploaded with its replay to a real leaderboard service on loopback, and the service's
// verifiers (talom-verify as bounded child processes) mark every one verified. A replay
// with one input moved a step, a claim raised by a day and another player's replay under a
// new identity are each rejected with their reason. TALOM_VERIFY_CAMPAIGNS sets how many
// campaigns (the soak runs 50).
#include "BotReplays.h"
#include "SaveFolderTest.h"
#include "WatchTaps.h"
#include "app/AppOptions.h"
#include "app/Autoplay.h"
#include "app/Invariants.h"
#include "engine/core/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/Http.h"
#include "game/data/Globals.h"
#include "game/data/Persistence.h"
#include "game/online/DailyChallenge.h"
#include "game/online/Leaderboard.h"
#include "game/online/WebService.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayVerifier.h"
#include "game/replay/Replays.h"
#include "game/scene/ReplayApp.h"
#include "server/core/Daily.h"
#include "server/core/HttpService.h"
#include "server/core/Leaderboard.h"
#include "server/core/PlayerKey.h"
#include "server/core/RequestParser.h"
#include "server/core/Store.h"
#include "server/core/VerifyPool.h"
#include "support/Driver.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace talom::test {

using namespace talom::engine;
using game::Persistence;
using game::ReplayEvent;
using game::ReplayFile;

namespace {

struct Campaign {
    std::string id;
    std::int64_t days = 0;
    std::int64_t kills = 0;
    std::string replay; // the file's bytes
    std::string sent;   // the game's "replay" field
};

std::string FormValue(const std::string& text) {
    return HttpClient::UrlEncode(text);
}

std::string UploadForm(const std::string& id, std::int64_t days, std::int64_t kills,
                       const std::string& replay) {
    std::string form =
        "user_id=" + FormValue(id) + "&user_name=Bot&device_model=Linux+PC&map_name=Outskirts" +
        "&level_name=N%2FA&days=" + std::to_string(days) + "&zombies_killed=" + std::to_string(kills);
    if (!replay.empty()) form += "&replay=" + FormValue(HttpClient::Base64Encode(replay));
    return form;
}

class VerifiedUploadTest : public SaveFolderTest {
  protected:
    VerifiedUploadTest() : SaveFolderTest("talom-verified-upload-") {}

    // One campaign of a new player, in a folder of its own: the bot plays `actions`.
    Campaign Play(int n, long actions) {
        const std::filesystem::path own = folder / ("campaign-" + std::to_string(n));
        std::filesystem::create_directories(own);
        Persistence::SetSaveFile((own / "talom_sav.json").string());
        EXPECT_TRUE(Persistence::Save(game::Globals::FreshSaveData()));
        Campaign c;
        PlayRecordedSession(1000 + static_cast<uint64_t>(n), actions, {0.016f, 0.033f}, 1,
                            [&c](game::ReplayRecorder& recording) {
                                // The upload as the game builds it, with the replay as it
                                // stands on disk then.
                                recording.Flush();
                                for (const auto& [name, value] : game::WebService::BuildUploadForm()) {
                                    if (name == "user_id") c.id = value;
                                    if (name == "days") c.days = std::stoll(value);
                                    if (name == "zombies_killed") c.kills = std::stoll(value);
                                    if (name == "replay") c.sent = value;
                                }
                                c.replay = Files::ReadAllText(recording.path()).value_or("");
                            });
        EXPECT_TRUE(c.sent == HttpClient::Base64Encode(c.replay)) << "the game sends its campaign's replay";
        return c;
    }

    // A day's campaign of a new player, begun as the game begins it: the day's starting
    // record with the player's identity, played with `seed`.
    Campaign PlayDaily(int n, long actions, const std::string& date, std::uint64_t seed) {
        const std::filesystem::path own = folder / ("daily-" + std::to_string(n));
        std::filesystem::create_directories(own);
        Persistence::SetSaveFile((own / "talom_sav.json").string());
        Campaign c;
        c.id = server::PlayerKey::Digest("daily player " + std::to_string(n));
        EXPECT_TRUE(Persistence::Save(game::DailyChallenge::StartingRecordFor(date, seed, c.id, "Bot")));
        PlayRecordedSession(seed, actions, {0.016f, 0.033f}, 1, [&c](game::ReplayRecorder& recording) {
            recording.Flush();
            for (const auto& [name, value] : game::WebService::BuildUploadForm()) {
                if (name == "days") c.days = std::stoll(value);
                if (name == "zombies_killed") c.kills = std::stoll(value);
            }
            c.replay = Files::ReadAllText(recording.path()).value_or("");
        });
        return c;
    }

    void StartService(int workers) {
        const std::string db = "sqlite:" + (folder / "lb.sqlite").string();
        store = server::Store::Open(db);
        dailyRuns = server::DailyStore::Open(db);
        leaderboard = std::make_unique<server::Leaderboard>(*store, server::Leaderboard::Options{});
        server::ServiceOptions options;
        server::VerifyPool::Options v;
        v.verifier = TALOM_VERIFY_BIN;
        v.workers = workers;
        v.pollMillis = 50;
        v.dailySalt = options.dailySalt;
        pool = std::make_unique<server::VerifyPool>(
            *store, *leaderboard, v,
            [this](const std::string& line) {
                std::lock_guard lock(logMutex);
                log += line + "\n";
            },
            dailyRuns.get());
        options.db = db;
        options.port = 0;
        options.quiet = true;
        options.uploadRate = 0;
        options.readRate = 0;
        service = std::make_unique<server::HttpService>(*leaderboard, options, [](const std::string&) {});
        port = service->Bind();
        service->Start();
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
    }
    void TearDown() override {
        client.reset();
        if (service) service->Stop();
        service.reset();
        pool.reset();
        leaderboard.reset();
        dailyRuns.reset();
        store.reset();
        SaveFolderTest::TearDown();
    }

    void Upload(const std::string& form) {
        auto reply = client->Post("/index.php", form, "application/x-www-form-urlencoded");
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200) << reply->body;
    }
    nlohmann::json Record(const std::string& id) {
        auto reply = client->Get(("/index.php?user_id=" + FormValue(id)).c_str());
        if (!reply || reply->status != 200) return nullptr;
        nlohmann::json body = nlohmann::json::parse(reply->body, nullptr, false);
        return body.is_object() ? body["user"] : nlohmann::json();
    }
    // The record once its check is over (or null after two minutes).
    nlohmann::json Checked(const std::string& id) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < until) {
            nlohmann::json r = Record(id);
            if (r.is_object() && r.value("verify_state", "") != "pending") return r;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return nullptr;
    }
    std::string OperatorReason(const std::string& id) {
        return store->VerifyDetail(server::PlayerKey::Digest(id));
    }

    // A day's board row of the player with this handle once its check is over (or null
    // after two minutes).
    nlohmann::json CheckedDaily(const std::string& date, const std::string& handle) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < until) {
            auto reply = client->Get(("/index.php?daily_leaderboard=1&date=" + date).c_str());
            nlohmann::json page = reply && reply->status == 200
                                      ? nlohmann::json::parse(reply->body, nullptr, false)
                                      : nlohmann::json();
            if (page.is_object()) {
                for (const auto& [rank, row] : page.items()) {
                    if (row.value("user_id", "") == handle && row.value("verify_state", "") != "pending")
                        return row;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return nullptr;
    }

    std::unique_ptr<server::Store> store;
    std::unique_ptr<server::DailyStore> dailyRuns;
    std::unique_ptr<server::Leaderboard> leaderboard;
    std::unique_ptr<server::VerifyPool> pool;
    std::unique_ptr<server::HttpService> service;
    std::unique_ptr<httplib::Client> client;
    int port = 0;
    std::mutex logMutex;
    std::string log;
};

} // namespace

TEST_F(VerifiedUploadTest, EveryBotCampaignIsVerifiedAndEveryForgeryRejectedWithItsReason) {
    const char* env = std::getenv("TALOM_VERIFY_CAMPAIGNS");
    const int count = std::max(3, env ? std::atoi(env) : 3);
    std::vector<Campaign> campaigns;
    for (int n = 0; n < count; ++n) {
        campaigns.push_back(Play(n, 300));
        ASSERT_FALSE(campaigns.back().replay.empty());
        ASSERT_LE(campaigns.back().replay.size(), server::RequestParser::MAX_REPLAY_BYTES);
    }
    StartService(4);
    const auto began = std::chrono::steady_clock::now();
    for (const Campaign& c : campaigns)
        Upload(UploadForm(c.id, c.days, c.kills, c.replay));
    for (const Campaign& c : campaigns) {
        SCOPED_TRACE(c.id.substr(0, 6));
        const nlohmann::json r = Checked(c.id);
        ASSERT_TRUE(r.is_object()) << log;
        EXPECT_EQ(r.value("verify_state", ""), "verified") << OperatorReason(c.id) << "\n" << log;
        EXPECT_EQ(r.value("verified", ""), "true");
        EXPECT_EQ(r.value("verify_reason", "?"), "");
        EXPECT_EQ(r.value("watchable", ""), "true");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // What the checks cost, from the pool's log: "... in 0.61 s (0.42 s CPU): ...".
    double cpu = 0;
    {
        std::lock_guard lock(logMutex);
        for (std::size_t at = log.find(" s ("); at != std::string::npos; at = log.find(" s (", at + 1))
            cpu += std::atof(log.c_str() + at + 4);
    }
    std::printf("%d campaigns verified in %.2f s by 4 verifiers: %.3f s of CPU each\n", count, seconds,
                cpu / count);

    // The watchable replay: served by the public handle, it reads back, and the secret
    // identifier is in none of its saves.
    {
        const Campaign& c = campaigns[0];
        const std::string handle = Record(c.id).value("user_id", "");
        auto reply = client->Get(("/index.php?replay=" + handle).c_str());
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200);
        EXPECT_EQ(reply->get_header_value("Content-Type"), "application/octet-stream");
        std::string why;
        std::optional<ReplayFile> served = ReplayFile::Read(reply->body, &why);
        ASSERT_TRUE(served) << why;
        ASSERT_FALSE(served->segments.empty());
        for (const game::ReplaySegment& s : served->segments) {
            EXPECT_EQ(s.save.find(c.id), std::string::npos);
            EXPECT_EQ(s.history.find(c.id), std::string::npos);
            EXPECT_EQ(s.settings.find(c.id), std::string::npos);
            for (const ReplayEvent& e : s.events)
                EXPECT_EQ(e.text.find(c.id), std::string::npos);
        }
        // Watched, it plays the same run to the same day and kills.
        const game::ReplayReport watched = game::ReplayVerifier::Verify(*served, &game::ReplayApp::BuildGame);
        ASSERT_FALSE(watched.sessions.empty());
        EXPECT_EQ(watched.sessions.back().day, c.days);
        EXPECT_EQ(watched.sessions.back().kills, c.kills);
        EXPECT_EQ(client->Get("/index.php?replay=0000000000000000")->status, 404);
    }

    // Forgeries, each by a player whose honest run was verified first.
    std::string moved;
    {
        std::string why;
        std::optional<ReplayFile> file = ReplayFile::Read(campaigns[0].replay, &why);
        ASSERT_TRUE(file) << why;
        ASSERT_TRUE(MoveTheReleaseBeforeTheFirstSave(file->segments.front()));
        moved = file->Write();
    }
    const std::string stranger = "Stranger_" + std::string(58, 'q');
    struct Forgery {
        const char* what;
        std::string id;
        std::string form;
        const char* reason;
        const char* detail; // a piece of the operator's reason
    } forgeries[] = {
        {"one input a step later", campaigns[0].id,
         UploadForm(campaigns[0].id, campaigns[0].days, campaigns[0].kills, moved),
         "The replay does not play again as recorded.", "was written at step"},
        {"the claim raised by a day", campaigns[1].id,
         UploadForm(campaigns[1].id, campaigns[1].days + 1, campaigns[1].kills, campaigns[1].replay),
         "The replay does not reach the claimed days.", "claimed"},
        {"another player's replay under a new identity", stranger,
         UploadForm(stranger, campaigns[2].days, campaigns[2].kills, campaigns[2].replay),
         "The replay is another player's run.", "another player's identifier"},
    };
    for (const Forgery& f : forgeries)
        Upload(f.form);
    for (const Forgery& f : forgeries) {
        SCOPED_TRACE(f.what);
        const nlohmann::json r = Checked(f.id);
        ASSERT_TRUE(r.is_object());
        EXPECT_EQ(r.value("verify_state", ""), "rejected");
        EXPECT_EQ(r.value("verified", ""), "false");
        EXPECT_EQ(r.value("verify_reason", ""), f.reason);
        EXPECT_EQ(r.value("watchable", ""), "false");
        EXPECT_NE(OperatorReason(f.id).find(f.detail), std::string::npos) << OperatorReason(f.id);
        // A rejected run's replay is dropped: nothing to watch.
        EXPECT_EQ(client->Get(("/index.php?replay=" + r.value("user_id", "")).c_str())->status, 404);
    }

    // The verified board holds the verified runs only, ranked among themselves.
    auto page = client->Get("/index.php?leaderboard=1&verified=1");
    ASSERT_TRUE(page);
    nlohmann::ordered_json rows = nlohmann::ordered_json::parse(page->body);
    std::size_t verified = 0;
    for (const auto& [rank, row] : rows.items()) {
        EXPECT_EQ(row.value("verified", ""), "true");
        EXPECT_EQ(row.value("rank", ""), std::to_string(++verified));
    }
    EXPECT_EQ(verified, std::min<std::size_t>(10, campaigns.size() - 2));
}

// The daily challenge's runs go through the same checks: a day's campaign played as the game
// plays it is verified and watchable by its date, with no identifier in what is served; one
// played with another seed, and another player's day under a new identity, are rejected
// with their reasons, and neither is served.
TEST_F(VerifiedUploadTest, ADaysRunIsVerifiedAndWatchableAndAForgedOneRejected) {
    const std::string date = server::Daily::DateOf(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    const std::uint64_t seed = server::Daily::SeedFor(date, server::ServiceOptions().dailySalt);
    const Campaign honest = PlayDaily(0, 300, date, seed);
    const Campaign otherSeed = PlayDaily(1, 300, date, seed + 1);
    ASSERT_FALSE(honest.replay.empty());
    ASSERT_FALSE(otherSeed.replay.empty());
    StartService(2);

    // The day's run alone first: verified, and watched from the day's board by another
    // player, as the game's WATCH asks for it (with the day's date).
    Upload(UploadForm(honest.id, honest.days, honest.kills, honest.replay) + "&daily=" + date);
    const std::string honestHandle = server::PlayerKey::Handle(server::PlayerKey::Digest(honest.id));
    ASSERT_EQ(CheckedDaily(date, honestHandle).value("verify_state", ""), "verified") << log;
    {
        const std::filesystem::path watcher = folder / "watcher";
        std::filesystem::create_directories(watcher);
        Persistence::SetSaveFile((watcher / "talom_sav.json").string());
        game::SaveData me = game::Globals::FreshSaveData();
        me.name = "Watcher";
        me.isTutorialDone = true;
        ASSERT_TRUE(Persistence::Save(me));
        const game::LaunchOptions options = game::LaunchOptions::Current();
        game::LaunchOptions::Current().leaderboardUrl =
            "http://127.0.0.1:" + std::to_string(port) + "/index.php";
        Watched watched;
        {
            Driver d;
            game::Replays::SeedSession(3);
            game::ReplayApp::BuildGame(d.engine(), game::ReplaySegment{});
            // The board the daily pin opens once the day's attempt is used.
            game::Leaderboard::dailyDate = date;
            watched = WatchTheFirstRow(d);
        }
        game::LaunchOptions::Current() = options;
        ASSERT_TRUE(watched.replay) << watched.problem;
        EXPECT_TRUE(watched.marked);
        for (const game::ReplaySegment& s : watched.replay->segments)
            EXPECT_EQ(s.save.find(honest.id), std::string::npos)
                << "the served replay holds the player's secret";
        EXPECT_EQ(DayAtTheEnd(*watched.replay), honest.days);
    }

    const std::string stranger = server::PlayerKey::Digest("a stranger");
    struct Run {
        const char* what;
        std::string id;
        const Campaign* played;
        const char* reason; // nullptr: verified
    } runs[] = {
        {"the day's run", honest.id, &honest, nullptr},
        {"another seed", otherSeed.id, &otherSeed, "The replay was not played with the day's seed."},
        {"another player's day under a new identity", stranger, &honest,
         "The replay is another player's run."},
    };
    for (const Run& r : runs) {
        if (r.played == &honest && r.id == honest.id) continue; // uploaded above
        Upload(UploadForm(r.id, r.played->days, r.played->kills, r.played->replay) + "&daily=" + date);
    }
    for (const Run& r : runs) {
        SCOPED_TRACE(r.what);
        const std::string handle = server::PlayerKey::Handle(server::PlayerKey::Digest(r.id));
        const nlohmann::json row = CheckedDaily(date, handle);
        ASSERT_TRUE(row.is_object()) << log;
        const std::string detail = dailyRuns->VerifyDetail(date, server::PlayerKey::Digest(r.id));
        EXPECT_EQ(row.value("verify_state", ""), r.reason ? "rejected" : "verified") << detail << "\n" << log;
        EXPECT_EQ(row.value("verified", ""), r.reason ? "false" : "true");
        EXPECT_EQ(row.value("verify_reason", "?"), r.reason ? r.reason : "");
        EXPECT_EQ(row.value("watchable", ""), r.reason ? "false" : "true");
        auto reply = client->Get(("/index.php?replay=" + handle + "&daily=" + date).c_str());
        ASSERT_TRUE(reply);
        if (r.reason) {
            EXPECT_EQ(reply->status, 404);
            continue;
        }
        ASSERT_EQ(reply->status, 200);
        EXPECT_EQ(reply->get_header_value("Content-Type"), "application/octet-stream");
        std::string why;
        std::optional<ReplayFile> served = ReplayFile::Read(reply->body, &why);
        ASSERT_TRUE(served) << why;
        EXPECT_EQ(reply->body.find(r.id), std::string::npos);
        for (const game::ReplaySegment& s : served->segments) {
            EXPECT_EQ(s.save.find(r.id), std::string::npos);
            EXPECT_EQ(s.history.find(r.id), std::string::npos);
            EXPECT_EQ(s.settings.find(r.id), std::string::npos);
            for (const ReplayEvent& e : s.events)
                EXPECT_EQ(e.text.find(r.id), std::string::npos);
        }
        const game::ReplayReport watched = game::ReplayVerifier::Verify(*served, &game::ReplayApp::BuildGame);
        ASSERT_FALSE(watched.sessions.empty());
        EXPECT_EQ(watched.sessions.back().day, honest.days);
        EXPECT_EQ(watched.sessions.back().kills, honest.kills);
        // Not on the ordinary board, and not under another day.
        EXPECT_EQ(client->Get(("/index.php?replay=" + handle).c_str())->status, 404);
    }
    // No identifier in the service's log either.
    std::lock_guard lock(logMutex);
    EXPECT_EQ(log.find(honest.id), std::string::npos);
    EXPECT_EQ(log.find(stranger), std::string::npos);
}

// Watching, against the real service: a bot's campaign is uploaded with its replay and
// verified; another player opens the leaderboard on the title, taps the marked row and WATCH,
// and the replay the service serves (blanked) plays in the viewer to the day the campaign
// reached.
TEST_F(VerifiedUploadTest, AVerifiedRunIsWatchedFromTheBrowserToItsDays) {
    const Campaign c = Play(0, 300);
    StartService(1);
    Upload(UploadForm(c.id, c.days, c.kills, c.replay));
    const nlohmann::json r = Checked(c.id);
    ASSERT_TRUE(r.is_object()) << log;
    ASSERT_EQ(r.value("verify_state", ""), "verified") << OperatorReason(c.id);

    // Another player, in a folder of their own.
    const std::filesystem::path watcher = folder / "watcher";
    std::filesystem::create_directories(watcher);
    Persistence::SetSaveFile((watcher / "talom_sav.json").string());
    game::SaveData me = game::Globals::FreshSaveData();
    me.name = "Watcher";
    me.isTutorialDone = true;
    ASSERT_TRUE(Persistence::Save(me));
    const game::LaunchOptions options = game::LaunchOptions::Current();
    game::LaunchOptions::Current().leaderboardUrl = "http://127.0.0.1:" + std::to_string(port) + "/index.php";
    Watched watched;
    {
        Driver d;
        game::Replays::SeedSession(3);
        game::ReplayApp::BuildGame(d.engine(), game::ReplaySegment{});
        watched = WatchTheFirstRow(d);
    }
    game::LaunchOptions::Current() = options;
    ASSERT_TRUE(watched.replay) << watched.problem;
    EXPECT_TRUE(watched.marked);
    for (const game::ReplaySegment& s : watched.replay->segments)
        EXPECT_EQ(s.save.find(c.id), std::string::npos) << "the served replay holds the player's secret";
    EXPECT_EQ(DayAtTheEnd(*watched.replay), c.days);
}

} // namespace talom::test
