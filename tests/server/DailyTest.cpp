// The daily challenge on the service: the day's seed, the one attempt a day that counts,
// and the day's board, against a real service on each store.
#include "server/core/Daily.h"
#include "ServiceFixture.h"
#include "server/core/PlayerKey.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

namespace talom::server::test {
namespace {

// Whole seconds since the Unix epoch, the unit Daily::DateOf takes. The claim test multiplies it
// by 1000 because ClaimJobs is given its times in milliseconds.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The day turns at midnight UTC: 1798156800, which the first test maps to 2026-12-25, is exactly
// 20812 times 86400 seconds.
std::string Today() {
    return Daily::DateOf(Now());
}

// Some replay bytes, base64 and URL-encoded as the game sends them.
const std::string REPLAY_FIELD = "&replay=" + UrlEscape("VEFMT00gcmVwbGF5Pz8/Pw==");

// Builds an upload from the fixture's form, so the fields not set here keep the form's defaults.
// The daily and replay fields are appended behind it. The date goes in unescaped, since digits and
// hyphens need no URL-encoding. The default date is worked out anew at each call that leaves it
// out.
std::string DailyBody(const std::string& id, const std::string& name, int days, int zombies,
                      const std::string& date = Today()) {
    Form form;
    form.userId = id;
    form.userName = name;
    form.days = std::to_string(days);
    form.zombiesKilled = std::to_string(zombies);
    return form.Encode() + "&daily=" + date + REPLAY_FIELD;
}

// A player's secret key made of one repeated character, so different letters are different
// players. It is also the needle the tests look for when they check that the raw key has not
// leaked into a board or the log.
std::string Key(char c) {
    return std::string(64, c);
}

// Collects one field of a board in the order the page lists its records. Storing the value as
// std::string also requires a JSON string, so a board has to send days as "3" and not as the
// number 3.
std::vector<std::string> Column(const Json& page, const char* key) {
    std::vector<std::string> values;
    for (auto& [rank, record] : page.items())
        values.push_back(record[key]);
    return values;
}

// Adds nothing to the fixture, but gives these tests a suite name of their own, so that the
// instantiation at the end can choose their stores separately from other suites.
class DailyService : public ServiceFixture {};

TEST(Daily, TheSeedIsTheSaltedDigestOfTheDate) {
    // Fixed values: every service process, and every version of it, must name these.
    EXPECT_EQ(Daily::SeedFor("2026-12-25", "talom-daily-development-salt"), 3450642563941296177ull);
    // The same date with another salt gives another number, so the salt does enter the digest; the
    // line after it shows the same for the date.
    EXPECT_EQ(Daily::SeedFor("2026-12-25", "another salt"), 17121190952574249209ull);
    EXPECT_NE(Daily::SeedFor("2026-12-26", "another salt"), Daily::SeedFor("2026-12-25", "another salt"));
    // One second apart on either side of midnight UTC, which pins the exact moment at which the
    // date changes.
    EXPECT_EQ(Daily::DateOf(1798156799), "2026-12-24");
    EXPECT_EQ(Daily::DateOf(1798156800), "2026-12-25");
    // 2028 is a leap year, so its 29 February exists. 2000-01-01 is the earliest date tried that
    // passes; the day before it is among the refused ones.
    for (const char* good : {"2026-12-25", "2028-02-29", "2000-01-01"})
        EXPECT_TRUE(Daily::IsDate(good)) << good;
    // Besides impossible days and months, this covers wrong field widths, a wrong separator, the
    // empty string and a trailing letter, so a lenient number parser would not pass.
    for (const char* bad : {"2026-02-29", "2026-13-01", "2026-00-10", "2026-1-01", "26-12-25", "2026/12/25",
                            "2026-12-32", "1999-12-31", "", "2026-12-2x"})
        EXPECT_FALSE(Daily::IsDate(bad)) << bad;
}

TEST(Daily, AnAttemptBelongsToTheDayItBegan) {
    // Five minutes after midnight, yesterday's attempt may still be sent; not the day before.
    const std::int64_t justAfterMidnight = 1798156800 + 300;
    // "AAAA" is valid base64, so in the four calls below nothing but the date can decide between
    // acceptance and an error.
    const std::string body = "user_id=" + Key('a') + "&replay=" + UrlEscape("AAAA");
    EXPECT_EQ(Daily::ParseFields(body + "&daily=2026-12-24", justAfterMidnight).date, "2026-12-24");
    EXPECT_EQ(Daily::ParseFields(body + "&daily=2026-12-25", justAfterMidnight).date, "2026-12-25");
    // The window is two dates wide: at 00:05 on the 25th, the 24th and 25th are taken, while the
    // 23rd is too old and the 26th has not begun.
    EXPECT_FALSE(Daily::ParseFields(body + "&daily=2026-12-23", justAfterMidnight).error.empty());
    EXPECT_FALSE(Daily::ParseFields(body + "&daily=2026-12-26", justAfterMidnight).error.empty());
}

// CheckVerifierLine answers with an empty string when the run passes and otherwise with the reason
// to record, so the tests compare the full wording.
TEST(Daily, TheVerdictChecksTheDaysSeedAndItsStartingRecord) {
    const std::string seed = std::to_string(Daily::SeedFor("2026-12-25", "salt"));
    // The seed travels as a JSON string. Seeds use the full unsigned 64-bit range, and a JSON
    // reader that keeps numbers as doubles would round those above 2^53.
    const std::string good = R"({"verified":true,"days":3,"seed":")" + seed + R"(","daily_start":true})";
    EXPECT_EQ(Daily::CheckVerifierLine(good, "2026-12-25", "salt"), "");
    struct Case {
        std::string line, date;
        const char* reason;
    };
    // The first case reuses the good line with the wrong date, so its seed no longer matches. A
    // seed sent as a number, a line with no seed and a line that is not JSON all end in the same
    // "could not be checked", not in a claim that the player used a wrong seed.
    for (const Case& c : {
             Case{good, "2026-12-24", "The replay was not played with the day's seed."},
             Case{R"({"seed":")" + seed + R"(","daily_start":false})", "2026-12-25",
                  "The replay does not start from the day's starting record."},
             Case{R"({"seed":1,"daily_start":true})", "2026-12-25", "The replay could not be checked."},
             Case{R"({"verified":false,"reason":"cut short"})", "2026-12-25",
                  "The replay could not be checked."},
             Case{"not json", "2026-12-25", "The replay could not be checked."},
         })
        EXPECT_EQ(Daily::CheckVerifierLine(c.line, c.date, "salt"), c.reason) << c.line;
}

TEST_P(DailyService, NamesTodaysSeedTheSameInEveryProcess) {
    Json first = GetJson("?daily=1");
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["date"], Today());
    const std::string seed = first["seed"];
    // Compares with the salt of default-made options, so this holds while the service under test
    // runs with that default salt.
    EXPECT_EQ(seed, std::to_string(Daily::SeedFor(Today(), ServiceOptions().dailySalt)));
    // Another process with the same salt names the same seed; another salt, another seed.
    StartService(TestOptions());
    EXPECT_EQ(GetJson("?daily=1")["seed"], seed);
    ServiceOptions salted = TestOptions();
    salted.dailySalt = "the operator's own";
    StartService(salted);
    EXPECT_NE(GetJson("?daily=1")["seed"], seed);
    // Recomputing with the operator's salt shows that the new seed comes from that salt, and is
    // not merely different.
    EXPECT_EQ(GetJson("?daily=1")["seed"], std::to_string(Daily::SeedFor(Today(), "the operator's own")));
    auto bad = Get("?daily=2");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
}

TEST_P(DailyService, OnlyThePlayersFirstAttemptOfTheDayCounts) {
    auto first = Post(DailyBody(Key('a'), "Ann", 3, 7));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(first->body, R"({"ok":true,"stored":true,"verified":"pending"})");
    // A better second attempt, and a worse one: both answered, neither stored.
    for (int days : {9, 1}) {
        // The days 9 and 1 lie on either side of the stored 3, so keeping the best attempt or the
        // latest one would both show up on the board. A repeat is still answered with 200 and
        // "ok":true; "stored":false is the one sign that it did not count.
        auto again = Post(DailyBody(Key('a'), "Ann again", days, 50));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 200);
        EXPECT_EQ(again->body, R"({"ok":true,"stored":false})");
    }
    Json board = GetJson("?daily_leaderboard=1");
    // The repeats were sent as "Ann again", so this also shows that a refused attempt does not
    // rename the stored one.
    EXPECT_EQ(Column(board, "user_name"), std::vector<std::string>{"Ann"});
    EXPECT_EQ(Column(board, "days"), std::vector<std::string>{"3"});
    // The daily run is not the player's campaign: the ordinary board knows nothing of it.
    EXPECT_TRUE(Page(1).empty());
    // The lookup by player gives JSON null, which is what a default-made Json is, because no
    // campaign record exists for this key.
    EXPECT_EQ(GetJson("?user_id=" + Key('a')), Json());
    // The same player may play tomorrow's; yesterday's board is another board.
    const std::string yesterday = Daily::DateOf(Now() - 86400);
    auto late = Post(DailyBody(Key('a'), "Ann", 5, 1, yesterday));
    ASSERT_TRUE(late);
    EXPECT_EQ(late->body, R"({"ok":true,"stored":true,"verified":"pending"})");
    EXPECT_EQ(Column(GetJson("?daily_leaderboard=1&date=" + yesterday), "days"),
              std::vector<std::string>{"5"});
    // Asked by explicit date, today's board still shows 3 after yesterday's run of 5 was stored,
    // so the two dates do not mix.
    EXPECT_EQ(Column(GetJson("?daily_leaderboard=1&date=" + Today()), "days"), std::vector<std::string>{"3"});
}

TEST_P(DailyService, RanksTheDayByDaysThenKillsThenEarlierUpload) {
    struct Run {
        char key;
        const char* name;
        int days, zombies;
    };
    // Uploaded out of rank order on purpose. Six days come first; among the three runs of four
    // days, 11 kills beat 10, and the two with 10 are settled by upload order. The 99 kills of the
    // last run do not lift it above any run with more days.
    for (Run run : {Run{'a', "Early four", 4, 10}, Run{'b', "Six", 6, 1}, Run{'c', "Late four", 4, 10},
                    Run{'d', "Four more kills", 4, 11}, Run{'e', "Two", 2, 99}}) {
        auto reply = Post(DailyBody(Key(run.key), run.name, run.days, run.zombies));
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200) << reply->body;
    }
    Json board = GetJson("?daily_leaderboard=1");
    EXPECT_EQ(Column(board, "user_name"),
              (std::vector<std::string>{"Six", "Four more kills", "Early four", "Late four", "Two"}));
    EXPECT_EQ(Column(board, "rank"), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    // The records have the shape of the ordinary board's, with the public handle only.
    for (auto& [rank, record] : board.items()) {
        // The page is an object keyed by rank, and each record repeats its rank as a string equal
        // to that key.
        EXPECT_EQ(record["rank"], rank);
        EXPECT_EQ(record["user_id"].get<std::string>().size(), 16u);
        EXPECT_TRUE(record.contains("last_modified"));
        EXPECT_EQ(record["verify_state"], "pending");
        EXPECT_EQ(record["watchable"], "false");
    }
    EXPECT_NE(board.dump().find("Early four"), std::string::npos);
    // The handle has 16 characters while the key has 64, and the key must not appear anywhere in
    // the page.
    EXPECT_EQ(board.dump().find(Key('a')), std::string::npos);
    // Ten to a page.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Post(DailyBody(Key(static_cast<char>('f' + i)), "Filler", 1, i)));
    // The five runs above and ten fillers under the new keys 'f' to 'o' make 15 rows: ten here and
    // five on the second page.
    EXPECT_EQ(GetJson("?daily_leaderboard=1").size(), 10u);
    Json second = GetJson("?daily_leaderboard=2");
    EXPECT_EQ(second.size(), 5u);
    // Ranks run on across pages, so the second page starts at 11 and not again at 1. A page past
    // the end is an empty object, not an error.
    EXPECT_EQ(second.begin().key(), "11");
    EXPECT_EQ(GetJson("?daily_leaderboard=9"), Json::object());
}

TEST_P(DailyService, RefusesABrokenDailyUploadAndKeepsOldPeersWorking) {
    Form form;
    const std::string base = form.Encode();
    struct Case {
        std::string body;
        const char* why;
    };
    // Each body is broken in one way, and its text doubles as the message expected in the reply.
    // The date three days back is well formed, so it tests the two-day window and not the date
    // format.
    const Case refused[] = {
        {base + "&daily=" + Today(), "a daily run must carry its replay"},
        {base + "&daily=tomorrow" + REPLAY_FIELD, "daily must be a date written YYYY-MM-DD"},
        {base + "&daily=" + Daily::DateOf(Now() - 3 * 86400) + REPLAY_FIELD,
         "daily must be today's date or yesterday's"},
        {base + "&daily=" + Today() + "&replay=" + UrlEscape("not base64!"), "replay is not base64"},
        {"days=9&daily=" + Today() + REPLAY_FIELD, "user_id is missing"},
    };
    for (const Case& c : refused) {
        auto reply = Post(c.body);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400) << c.why;
        EXPECT_NE(reply->body.find(c.why), std::string::npos) << reply->body;
    }
    // None of the refused bodies may have left a row behind.
    EXPECT_EQ(GetJson("?daily_leaderboard=1"), Json::object());
    auto badDate = Get("?daily_leaderboard=1&date=2026-02-30");
    ASSERT_TRUE(badDate);
    EXPECT_EQ(badDate->status, 400);
    // An ordinary upload, with or without a replay, goes to the ordinary board as before.
    auto plain = PostForm(form);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 200);
    EXPECT_EQ(Page(1).size(), 1u);
    // The ordinary upload must not show up on the daily board either; the two boards are kept
    // apart in both directions.
    EXPECT_EQ(GetJson("?daily_leaderboard=1"), Json::object());
}

// A day's run waits for its check in the daily table, as an ordinary one does in its own:
// claimed once across two processes, taken up again once a lost claim runs out, and after
// the verdict only a verified run's blanked replay is kept.
TEST_P(DailyService, ADaysRunIsCheckedOnceAndKeepsOnlyTheBlankedReplay) {
    // The key is put inside the replay so that the log check at the end would also notice replay
    // content written to the log.
    const std::string secret = "replay holding the secret " + Key('a');
    // Days and kills are left at the form's defaults, which the claimed job is later expected to
    // carry as 3 and 10.
    const auto upload = [&](char key, const std::string& replay) {
        Form form;
        form.userId = Key(key);
        form.userName = std::string(1, key);
        return Post(form.Encode() + "&daily=" + Today() +
                    "&replay=" + UrlEscape(RequestParser::EncodeBase64(replay)));
    };
    ASSERT_EQ(upload('a', secret)->status, 200);
    ASSERT_EQ(upload('b', "bob's replay")->status, 200);
    const Json pending = GetJson("?daily_leaderboard=1");
    ASSERT_EQ(pending.size(), 2u);
    for (const auto& [rank, row] : pending.items()) {
        EXPECT_EQ(row["verify_state"], "pending");
        EXPECT_EQ(row["verify_reason"], "Being checked.");
        EXPECT_EQ(row["watchable"], "false");
    }

    // Two processes claim side by side: each run goes to one of them.
    const std::int64_t now = Now() * 1000;
    // Two stores opened on one database stand in for two service processes. ClaimJobs takes the
    // current time, how long the claim lasts and the most jobs to hand out, with both times in
    // milliseconds.
    std::unique_ptr<DailyStore> one = DailyStore::Open(database->Url());
    std::unique_ptr<DailyStore> two = DailyStore::Open(database->Url());
    std::vector<VerifyJob> first = one->ClaimJobs(now, 60000, 1);
    std::vector<VerifyJob> second = two->ClaimJobs(now, 60000, 1);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(first[0].id, second[0].id);
    // Both runs are now under a 60-second claim, so even a request for five gets nothing.
    EXPECT_TRUE(one->ClaimJobs(now, 60000, 5).empty());
    EXPECT_EQ(first[0].daily, Today());
    // Ann uploaded first, and the first claim is expected to get her run.
    EXPECT_EQ(first[0].digest, PlayerKey::Digest(Key('a')));
    EXPECT_EQ(first[0].days, 3);
    EXPECT_EQ(first[0].zombiesKilled, 10);
    EXPECT_EQ(RequestParser::DecodeBase64(first[0].replay), secret);

    // Both processes are lost: after a restart the claims run out and the runs come back.
    StartService(TestOptions());
    std::unique_ptr<DailyStore> restarted = DailyStore::Open(database->Url());
    // One second into the 60-second claims nothing is free, although the service has restarted; at
    // 61 seconds both claims have run out and both runs are handed out again.
    EXPECT_TRUE(restarted->ClaimJobs(now + 1000, 60000, 5).empty());
    std::vector<VerifyJob> jobs = restarted->ClaimJobs(now + 61000, 60000, 5);
    ASSERT_EQ(jobs.size(), 2u);
    // The order of the two jobs is not relied on: Ann's is found by digest, and Bob's is whichever
    // one is left. Both are references into jobs, so that vector must stay unchanged while they
    // are used.
    const VerifyJob& ann = jobs[0].digest == PlayerKey::Digest(Key('a')) ? jobs[0] : jobs[1];
    const VerifyJob& bob = &ann == &jobs[0] ? jobs[1] : jobs[0];

    VerifyVerdict verified;
    verified.state = VerifyState::Verified;
    verified.detail = "day 3, 10 kills";
    verified.blanked = RequestParser::EncodeBase64("blanked");
    // No state is set here, yet the row is later expected to read "rejected": a default-made
    // verdict counts as a rejection.
    VerifyVerdict rejected;
    rejected.reason = "The replay was not played with the day's seed.";
    rejected.detail = "for the day " + Today() + " the replay begins with seed 1";
    EXPECT_TRUE(restarted->FinishJob(ann, verified));
    // This is the same run as ann, held under the claim that ran out. The verdict has already been
    // given through the newer claim, so the late one returns false.
    EXPECT_FALSE(one->FinishJob(first[0], verified)) << "a verdict counts once, whoever gives it";
    EXPECT_TRUE(two->FinishJob(bob, rejected));
    // Releasing a job that already has its verdict must not put it back in the queue. The next
    // claim is made at 200 seconds, well past the 121 at which the second claims end, so a run
    // still waiting would be handed out.
    two->ReleaseJob(bob);
    EXPECT_TRUE(restarted->ClaimJobs(now + 200000, 60000, 5).empty()) << "a judged run is not checked again";

    std::map<std::string, Json> rows;
    // Kept in a variable because items() refers to the object it is called on; a temporary would
    // be gone before the loop body ran.
    const Json judged = GetJson("?daily_leaderboard=1");
    for (const auto& [rank, row] : judged.items())
        rows[row["user_name"]] = row;
    EXPECT_EQ(rows["a"]["verified"], "true");
    EXPECT_EQ(rows["a"]["verify_state"], "verified");
    EXPECT_EQ(rows["a"]["verify_reason"], "");
    EXPECT_EQ(rows["a"]["watchable"], "true");
    EXPECT_EQ(rows["b"]["verified"], "false");
    EXPECT_EQ(rows["b"]["verify_state"], "rejected");
    EXPECT_EQ(rows["b"]["verify_reason"], rejected.reason);
    EXPECT_EQ(rows["b"]["watchable"], "false");
    // The detail is read back through the store by date and digest, while the board row carries
    // the reason.
    EXPECT_EQ(restarted->VerifyDetail(Today(), PlayerKey::Digest(Key('b'))), rejected.detail);

    // Served by handle and date, as application/octet-stream; nothing else is.
    const std::string annHandle = rows["a"]["user_id"];
    auto served = Get("?replay=" + annHandle + "&daily=" + Today());
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->body, "blanked");
    EXPECT_EQ(served->get_header_value("Content-Type"), "application/octet-stream");
    struct Refused {
        std::string query;
        int status;
    };
    // In turn: a rejected run has no replay to show, a handle without a date looks outside the
    // daily runs, and a date on which Ann did not play finds nothing. These give 404, whereas a
    // malformed date is a bad request and gives 400.
    for (const Refused& r : std::vector<Refused>{
             {"?replay=" + std::string(rows["b"]["user_id"]) + "&daily=" + Today(), 404},
             {"?replay=" + annHandle, 404},
             {"?replay=" + annHandle + "&daily=" + Daily::DateOf(Now() - 86400), 404},
             {"?replay=" + annHandle + "&daily=2026-13-01", 400},
         }) {
        auto reply = Get(r.query);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, r.status) << r.query;
    }

    // Nothing at rest holds the raw replay any more.
    if (GetParam() == "sqlite") {
        // Reads the table directly, since the stored text is what matters here. Dropping 7
        // characters removes the "sqlite:" prefix and leaves the file path.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database->Url().substr(7).c_str(), &db), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT replay FROM daily_runs ORDER BY id", -1, &s, nullptr),
                  SQLITE_OK);
        std::vector<std::string> kept;
        while (sqlite3_step(s) == SQLITE_ROW)
            kept.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        // The statement has to be finalized first, because sqlite3_close refuses to close a
        // connection that still has one open.
        sqlite3_finalize(s);
        sqlite3_close(db);
        // In upload order: Ann's verified run keeps its blanked replay, and Bob's rejected run
        // keeps an empty text.
        EXPECT_EQ(kept, (std::vector<std::string>{verified.blanked, ""}));
    }
    for (const std::string& line : LogLines())
        EXPECT_EQ(line.find(Key('a')), std::string::npos) << line;
}

// A days' table made before its runs were checked: its runs wait for their checks.
TEST(Daily, ADaysTableFromBeforeTheChecksIsBroughtUpToDate) {
    // The process id in the name keeps test processes running at the same time apart. A leftover
    // file is removed first, since CREATE TABLE would fail on a table that already exists.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("talom-daily-migrate-" + std::to_string(::getpid()) + ".sqlite");
    std::filesystem::remove(file);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // This older table has no columns for the state of a check. The first row has a replay and
        // the second an empty one, which is the difference the upgrade has to act on.
        const char* old =
            "CREATE TABLE daily_runs (id INTEGER PRIMARY KEY, date TEXT NOT NULL, digest TEXT NOT NULL, "
            "handle TEXT NOT NULL, user_name TEXT NOT NULL, device_model TEXT NOT NULL, map_name TEXT "
            "NOT NULL, level_name TEXT NOT NULL, days INTEGER NOT NULL, zombies_killed INTEGER NOT "
            "NULL, modified INTEGER NOT NULL, replay TEXT NOT NULL, UNIQUE (date, digest));"
            "INSERT INTO daily_runs VALUES (1, '2026-12-25', 'd', 'h', 'Old', 'PC', 'M', 'L', 4, 2, 0, "
            "'AAAA');"
            "INSERT INTO daily_runs VALUES (2, '2026-12-25', 'e', 'i', 'None', 'PC', 'M', 'L', 1, 0, 0, "
            "'');";
        ASSERT_EQ(sqlite3_exec(db, old, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    {
        // Opening the store is the only step between the old table and the new states, so the
        // upgrade must be finished by the time Open returns.
        std::unique_ptr<DailyStore> daily = DailyStore::Open("sqlite:" + file.string());
        std::vector<DailyRow> rows = daily->Page("2026-12-25", 0, 10);
        ASSERT_EQ(rows.size(), 2u);
        // The run of 4 days ranks above the run of 1, so rows[0] is the one with a replay and
        // waits for its check. The other has nothing to check and gets None.
        EXPECT_EQ(rows[0].record.verifyState, VerifyState::Pending);
        EXPECT_EQ(rows[1].record.verifyState, VerifyState::None);
        std::vector<VerifyJob> jobs = daily->ClaimJobs(Now() * 1000, 1000, 5);
        // Up to five jobs were asked for, but the row without a replay is not handed out.
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0].id, 1);
    }
    // Runs after the block above has ended, so the store is destroyed before its file is deleted.
    std::filesystem::remove(file);
}

// Runs each DailyService test once per store. The parameter is also what GetParam() returns, which
// lets the direct look into the SQLite file be skipped for PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Stores, DailyService, ::testing::Values("sqlite", "postgresql"), BackendName);

} // namespace
} // namespace talom::server::test
