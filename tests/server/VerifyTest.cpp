// Checking runs by their replays, on the service's side: the checks are rows of the store
// (durable, leased to one verifier at a time, superseded by a newer upload), the verdict
// is one function of the verifier's answer and the claim, and the verifier runs as a child
// process that is killed at its limits.
#include "ServiceFixture.h"
#include "server/core/ChildProcess.h"
#include "server/core/Daily.h"
#include "server/core/PlayerKey.h"
#include "server/core/RequestParser.h"
#include "server/core/Verdict.h"
#include "server/core/VerifyPool.h"

#include <sqlite3.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace talom::server::test {
namespace {

std::int64_t NowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class Verify : public ServiceFixture {
  protected:
    // An upload with a replay (any bytes: the store does not read them).
    Form WithReplay(const std::string& id, int days, const std::string& bytes) {
        Form form;
        form.userId = id;
        form.days = std::to_string(days);
        replays[id] = RequestParser::EncodeBase64(bytes);
        return form;
    }
    httplib::Result Upload(const Form& form) {
        auto it = replays.find(form.userId);
        return Post(form.Encode() + (it == replays.end() ? "" : "&replay=" + UrlEscape(it->second)));
    }
    Json Record(const std::string& id) { return GetJson("?user_id=" + UrlEscape(id))["user"]; }
    std::map<std::string, std::string> replays;
};

VerifyVerdict Verified(const std::string& blanked) {
    VerifyVerdict v;
    v.state = VerifyState::Verified;
    v.blanked = RequestParser::EncodeBase64(blanked);
    return v;
}

TEST_P(Verify, AnUploadWithAReplayWaitsForItsCheckInTheStoreLeasedToOneVerifierAtATime) {
    auto reply = Upload(WithReplay("alice", 5, "alice's replay"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(Json::parse(reply->body)["verified"], "pending");
    Form plain;
    plain.userId = "bob";
    ASSERT_EQ(Upload(plain)->status, 200);

    Json alice = Record("alice");
    EXPECT_EQ(alice["verify_state"], "pending");
    EXPECT_EQ(alice["verified"], "false");
    EXPECT_EQ(alice["verify_reason"], "Being checked.");
    EXPECT_EQ(alice["watchable"], "false");
    Json bob = Record("bob");
    EXPECT_EQ(bob["verify_state"], "none");
    EXPECT_EQ(bob["verify_reason"], "No replay was sent with this run.");

    // One job, for alice, with her claim and her key's digest; held by its claim.
    const std::int64_t now = NowMillis();
    std::vector<VerifyJob> jobs = store->ClaimJobs(now, 60000, 10);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].digest, PlayerKey::Digest("alice"));
    EXPECT_EQ(jobs[0].days, 5);
    EXPECT_EQ(RequestParser::DecodeBase64(jobs[0].replay), "alice's replay");
    EXPECT_TRUE(store->ClaimJobs(now + 1000, 60000, 10).empty());

    // The service restarts (its verifier lost with it): once the claim runs out, the job
    // is taken up again.
    StartService(TestOptions());
    EXPECT_TRUE(store->ClaimJobs(now + 2000, 60000, 10).empty());
    jobs = store->ClaimJobs(now + 61000, 60000, 10);
    ASSERT_EQ(jobs.size(), 1u);

    // A newer upload of the same run replaces the job: the old verdict is dropped.
    ASSERT_EQ(Upload(WithReplay("alice", 5, "alice's second replay"))->status, 200);
    EXPECT_FALSE(store->FinishJob(jobs[0], Verified("stale")));
    EXPECT_EQ(Record("alice")["verify_state"], "pending");
    std::vector<VerifyJob> newer = store->ClaimJobs(now + 62000, 60000, 10);
    ASSERT_EQ(newer.size(), 1u);
    EXPECT_NE(newer[0].ticket, jobs[0].ticket);
    EXPECT_EQ(RequestParser::DecodeBase64(newer[0].replay), "alice's second replay");
    EXPECT_TRUE(store->FinishJob(newer[0], Verified("blanked")));
    leaderboard->Changed();
    EXPECT_FALSE(store->FinishJob(newer[0], Verified("twice"))) << "a verdict counts once";

    alice = Record("alice");
    EXPECT_EQ(alice["verify_state"], "verified");
    EXPECT_EQ(alice["verified"], "true");
    EXPECT_EQ(alice["verify_reason"], "");
    EXPECT_EQ(alice["watchable"], "true");
    auto served = Get("?replay=" + alice["user_id"].get<std::string>());
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->body, "blanked");
    EXPECT_EQ(served->get_header_value("Content-Type"), "application/octet-stream");
    EXPECT_EQ(Get("?replay=" + bob["user_id"].get<std::string>())->status, 404);
    EXPECT_EQ(Get("?replay=not-a-handle")->status, 400);

    // The verified board: alice alone, first among the verified; bob still first overall.
    std::vector<Json> all = Page(1);
    Json verified = GetJson("?leaderboard=1&verified=1");
    ASSERT_EQ(verified.size(), 1u);
    EXPECT_EQ(verified.begin().value()["user_name"], alice["user_name"]);
    EXPECT_EQ(verified.begin().value()["rank"], "1");
    EXPECT_EQ(all.size(), 2u);

    // A shorter run changes nothing and makes no job; a rejected run keeps no replay.
    ASSERT_EQ(Upload(WithReplay("alice", 2, "shorter"))->status, 200);
    EXPECT_TRUE(store->ClaimJobs(now + 200000, 60000, 10).empty());
    ASSERT_EQ(Upload(WithReplay("alice", 6, "forged"))->status, 200);
    std::vector<VerifyJob> forged = store->ClaimJobs(now + 300000, 60000, 10);
    ASSERT_EQ(forged.size(), 1u);
    VerifyVerdict rejected;
    rejected.reason = Verdict::FEWER_DAYS;
    rejected.detail = "claimed 6 days; the replay reaches day 5";
    EXPECT_TRUE(store->FinishJob(forged[0], rejected));
    leaderboard->Changed();
    alice = Record("alice");
    EXPECT_EQ(alice["verify_state"], "rejected");
    EXPECT_EQ(alice["verify_reason"], Verdict::FEWER_DAYS);
    EXPECT_EQ(alice["watchable"], "false");
    EXPECT_EQ(store->VerifyDetail(PlayerKey::Digest("alice")), rejected.detail);
    EXPECT_EQ(Get("?replay=" + alice["user_id"].get<std::string>())->status, 404);
    EXPECT_TRUE(GetJson("?leaderboard=1&verified=1").empty()) << "a rejected run leaves the verified board";
}

// Two service processes on one store: every job is claimed by exactly one of them.
TEST_P(Verify, TwoProcessesClaimingSideBySideTakeEveryJobOnce) {
    constexpr int JOBS = 40;
    for (int i = 0; i < JOBS; ++i)
        ASSERT_EQ(Upload(WithReplay("p" + std::to_string(i), 3, "r"))->status, 200);
    std::unique_ptr<Store> other = Store::Open(database->Url());
    std::mutex mutex;
    std::multiset<std::int64_t> claimed;
    auto claim = [&](Store& s) {
        for (;;) {
            std::vector<VerifyJob> jobs = s.ClaimJobs(NowMillis(), 60000, 1);
            if (jobs.empty()) return;
            std::lock_guard lock(mutex);
            claimed.insert(jobs[0].id);
        }
    };
    std::thread a([&] { claim(*store); });
    std::thread b([&] { claim(*other); });
    a.join();
    b.join();
    EXPECT_EQ(claimed.size(), static_cast<std::size_t>(JOBS));
    EXPECT_EQ(std::set<std::int64_t>(claimed.begin(), claimed.end()).size(), static_cast<std::size_t>(JOBS));
}

// The service stops while a check runs: the verifier is killed at once, no verdict is
// recorded, and the check is back for the next claim (the restarted service's) at once.
TEST_P(Verify, StoppingMidCheckKillsTheVerifierAndLeavesTheCheckForTheNextClaim) {
    const std::filesystem::path fake =
        std::filesystem::temp_directory_path() / ("talom-slow-verifier-" + std::to_string(::getpid()));
    {
        std::ofstream out(fake);
        out << "#!/bin/sh\nexec sleep 30\n";
    }
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    ASSERT_EQ(Upload(WithReplay("carol", 4, "carol's replay"))->status, 200);
    VerifyPool::Options options;
    options.verifier = fake.string();
    options.workers = 1;
    options.pollMillis = 10;
    auto pool = std::make_unique<VerifyPool>(*store, *leaderboard, options, [](const std::string&) {});
    // Wait until the worker holds the check.
    for (int i = 0; i < 200; ++i) {
        std::vector<VerifyJob> peek = store->ClaimJobs(NowMillis(), 1, 1);
        if (peek.empty()) break;
        store->ReleaseJob(peek[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto began = std::chrono::steady_clock::now();
    pool.reset();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(), 5);
    EXPECT_EQ(Record("carol")["verify_state"], "pending");
    EXPECT_EQ(store->ClaimJobs(NowMillis(), 60000, 5).size(), 1u);
    std::filesystem::remove(fake);
}

INSTANTIATE_TEST_SUITE_P(Stores, Verify, ::testing::Values("sqlite", "postgresql"), BackendName);

// A file made by a service from before the checks: its runs read back unverified, and it
// takes checks from then on.
TEST(Verify, AStoreFromBeforeTheChecksIsBroughtUpToDate) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("talom-verify-migrate-" + std::to_string(::getpid()) + ".sqlite");
    std::filesystem::remove(file);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const char* old =
            "CREATE TABLE records (id INTEGER PRIMARY KEY, digest TEXT NOT NULL UNIQUE, handle TEXT NOT "
            "NULL, user_name TEXT NOT NULL, device_model TEXT NOT NULL, map_name TEXT NOT NULL, "
            "level_name TEXT NOT NULL, days INTEGER NOT NULL, zombies_killed INTEGER NOT NULL, seq "
            "INTEGER NOT NULL, version INTEGER NOT NULL UNIQUE, modified INTEGER NOT NULL);"
            "INSERT INTO records VALUES (1, 'd', 'h', 'Old', 'PC', 'M', 'L', 4, 2, 1, 1, 0);";
        ASSERT_EQ(sqlite3_exec(db, old, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    {
        std::unique_ptr<Store> store = Store::Open("sqlite:" + file.string());
        std::optional<StoredRecord> record = store->FindByDigest("d");
        ASSERT_TRUE(record);
        EXPECT_EQ(record->verifyState, VerifyState::None);
        EXPECT_FALSE(record->watchable);
        RunToStore run;
        run.digest = "d";
        run.handle = "h";
        run.days = 5;
        run.replay = "AAAA";
        EXPECT_EQ(store->Save(run, 1), UploadOutcome::Replaced);
        EXPECT_EQ(store->ClaimJobs(NowMillis(), 1000, 5).size(), 1u);
    }
    std::filesystem::remove(file);
}

ChildRun Answer(int exitCode, const std::string& line) {
    ChildRun run;
    run.started = true;
    run.exitCode = exitCode;
    run.out = line + "\n";
    return run;
}

// The verdict from the verifier's answer, against a claim of 6 days and 11 kills by alice.
TEST(Verdict, JudgesTheVerifiersAnswerAgainstTheClaimAndTheUploader) {
    VerifyJob job;
    job.digest = PlayerKey::Digest("alice");
    job.days = 6;
    job.zombiesKilled = 11;
    const std::string alice = "\"player\":\"" + job.digest + "\"";
    const std::string mallory = "\"player\":\"" + PlayerKey::Digest("mallory") + "\"";
    ChildRun slow;
    slow.started = true;
    slow.timedOut = true;
    ChildRun cpu = slow;
    cpu.timedOut = false;
    cpu.signal = SIGXCPU;
    ChildRun crashed = cpu;
    crashed.signal = SIGSEGV;
    ChildRun chatty = Answer(0, "{\"verified\":true}");
    chatty.outputCut = true;
    struct Case {
        const char* what;
        ChildRun run;
        const char* reason; // nullptr: verified
    } cases[] = {
        {"as claimed", Answer(0, "{\"verified\":true,\"days\":6,\"kills\":11," + alice + "}"), nullptr},
        {"a day short", Answer(0, "{\"verified\":true,\"days\":5,\"kills\":11," + alice + "}"),
         Verdict::FEWER_DAYS},
        {"a day past", Answer(0, "{\"verified\":true,\"days\":7,\"kills\":11," + alice + "}"),
         Verdict::OTHER_DAYS},
        {"kills short", Answer(0, "{\"verified\":true,\"days\":6,\"kills\":10," + alice + "}"),
         Verdict::FEWER_KILLS},
        {"kills past", Answer(0, "{\"verified\":true,\"days\":6,\"kills\":12," + alice + "}"),
         Verdict::OTHER_KILLS},
        {"another player's", Answer(0, "{\"verified\":true,\"days\":6,\"kills\":11," + mallory + "}"),
         Verdict::OTHER_PLAYER},
        {"no player named", Answer(0, "{\"verified\":true,\"days\":6,\"kills\":11}"), Verdict::OTHER_PLAYER},
        {"plays otherwise", Answer(1, "{\"verified\":false,\"reason\":\"session 1: save 1 ...\"}"),
         Verdict::MISMATCH},
        {"refused", Answer(2, "{\"verified\":false,\"reason\":\"not a replay\"}"), Verdict::UNREADABLE},
        {"verified, yet failed", Answer(1, "{\"verified\":true,\"days\":6,\"kills\":11," + alice + "}"),
         Verdict::FAILED},
        {"garbled", Answer(0, "days=6"), Verdict::FAILED},
        {"silent", Answer(0, ""), Verdict::FAILED},
        {"wall clock", slow, Verdict::TOO_COSTLY},
        {"CPU limit", cpu, Verdict::TOO_COSTLY},
        {"crashed", crashed, Verdict::FAILED},
        {"wrote too much", chatty, Verdict::FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VerifyVerdict v = Verdict::Judge(job, c.run);
        if (!c.reason) {
            EXPECT_EQ(v.state, VerifyState::Verified);
            EXPECT_EQ(v.reason, "");
        } else {
            EXPECT_EQ(v.state, VerifyState::Rejected);
            EXPECT_EQ(v.reason, c.reason);
            EXPECT_FALSE(v.detail.empty());
        }
    }
}

// A run of a day's board: the ordinary verdict, then the day's seed and starting record,
// which an ordinary run is not asked for.
TEST(Verdict, JudgesADaysRunByTheDaysSeedAndStartToo) {
    VerifyJob job;
    job.digest = PlayerKey::Digest("alice");
    job.days = 2;
    job.zombiesKilled = 3;
    job.daily = "2026-12-25";
    const std::string seed = std::to_string(Daily::SeedFor(job.daily, "salt"));
    const std::string claim = "\"verified\":true,\"days\":2,\"kills\":3,\"player\":\"" + job.digest + "\"";
    const std::string mallory =
        "\"verified\":true,\"days\":2,\"kills\":3,\"player\":\"" + PlayerKey::Digest("mallory") + "\"";
    struct Case {
        const char* what;
        std::string line;
        const char* reason; // nullptr: verified
    } cases[] = {
        {"the day's", "{" + claim + ",\"seed\":\"" + seed + "\",\"daily_start\":true}", nullptr},
        {"another seed", "{" + claim + ",\"seed\":\"12345\",\"daily_start\":true}",
         "The replay was not played with the day's seed."},
        {"another start", "{" + claim + ",\"seed\":\"" + seed + "\",\"daily_start\":false}",
         "The replay does not start from the day's starting record."},
        {"no daily fields", "{" + claim + "}", Verdict::FAILED},
        {"another player's, with the day's seed",
         "{" + mallory + ",\"seed\":\"" + seed + "\",\"daily_start\":true}", Verdict::OTHER_PLAYER},
        {"a day short, with the day's seed",
         "{\"verified\":true,\"days\":1,\"kills\":3,\"player\":\"" + job.digest + "\",\"seed\":\"" + seed +
             "\",\"daily_start\":true}",
         Verdict::FEWER_DAYS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VerifyVerdict v = Verdict::Judge(job, Answer(0, c.line), "salt");
        EXPECT_EQ(v.state, c.reason ? VerifyState::Rejected : VerifyState::Verified) << v.detail;
        EXPECT_EQ(v.reason, c.reason ? c.reason : "");
        EXPECT_EQ(v.detail.find(job.digest), std::string::npos) << "no digest in the operator's reason";
    }
    // The same answer for the ordinary board: the seed is not asked for.
    VerifyJob ordinary = job;
    ordinary.daily.clear();
    EXPECT_EQ(
        Verdict::Judge(ordinary, Answer(0, "{" + claim + ",\"seed\":\"12345\",\"daily_start\":false}")).state,
        VerifyState::Verified);
}

// The child is bounded whatever it does: killed at the wall clock, at its CPU time, when it
// writes too much; a program that is not there is an exit status, not a crash.
TEST(ChildProcess, IsKilledAtItsLimits) {
    ChildLimits limits;
    limits.wallMillis = 300;
    ChildRun sleeper = ChildProcess::Run({"/bin/sleep", "30"}, "", limits);
    EXPECT_TRUE(sleeper.started);
    EXPECT_TRUE(sleeper.timedOut);
    EXPECT_LT(sleeper.seconds, 5);

    limits = {};
    limits.cpuSeconds = 1;
    ChildRun spinner = ChildProcess::Run({"/bin/sh", "-c", "while :; do :; done"}, "", limits);
    EXPECT_TRUE(spinner.signal == SIGXCPU || spinner.signal == SIGKILL) << spinner.signal;
    EXPECT_FALSE(spinner.timedOut);
    EXPECT_GE(spinner.cpuSeconds, 0.9) << "its CPU time is counted";

    limits = {};
    limits.mostOutput = 1000;
    ChildRun echo = ChildProcess::Run({"/bin/cat"}, std::string(100000, 'x'), limits);
    EXPECT_TRUE(echo.outputCut);
    ChildRun small = ChildProcess::Run({"/bin/cat"}, "hello", ChildLimits{});
    EXPECT_EQ(small.out, "hello");
    EXPECT_EQ(small.exitCode, 0);

    ChildRun missing = ChildProcess::Run({"/nonexistent/talom-verify"}, "x", ChildLimits{});
    EXPECT_EQ(missing.exitCode, 127);
}

} // namespace
} // namespace talom::server::test
