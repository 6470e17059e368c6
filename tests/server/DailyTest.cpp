// The daily challenge on the service: the day's seed, the one attempt a day that counts,
// and the day's board, against a real service on each store.
#include "server/core/Daily.h"
#include "ServiceFixture.h"

#include <chrono>

namespace talom::server::test {
namespace {

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string Today() {
    return Daily::DateOf(Now());
}

// Some replay bytes, base64 and URL-encoded as the game sends them.
const std::string ReplayField = "&replay=" + UrlEscape("VEFMT00gcmVwbGF5Pz8/Pw==");

std::string DailyBody(const std::string& id, const std::string& name, int days, int zombies,
                      const std::string& date = Today()) {
    Form form;
    form.userId = id;
    form.userName = name;
    form.days = std::to_string(days);
    form.zombiesKilled = std::to_string(zombies);
    return form.Encode() + "&daily=" + date + ReplayField;
}

std::string Key(char c) {
    return std::string(64, c);
}

std::vector<std::string> Column(const Json& page, const char* key) {
    std::vector<std::string> values;
    for (auto& [rank, record] : page.items())
        values.push_back(record[key]);
    return values;
}

class DailyService : public ServiceFixture {};

TEST(Daily, TheSeedIsTheSaltedDigestOfTheDate) {
    // Fixed values: every service process, and every version of it, must name these.
    EXPECT_EQ(Daily::SeedFor("2026-12-25", "talom-daily-development-salt"), 3450642563941296177ull);
    EXPECT_EQ(Daily::SeedFor("2026-12-25", "another salt"), 17121190952574249209ull);
    EXPECT_NE(Daily::SeedFor("2026-12-26", "another salt"), Daily::SeedFor("2026-12-25", "another salt"));
    EXPECT_EQ(Daily::DateOf(1798156799), "2026-12-24");
    EXPECT_EQ(Daily::DateOf(1798156800), "2026-12-25");
    for (const char* good : {"2026-12-25", "2028-02-29", "2000-01-01"})
        EXPECT_TRUE(Daily::IsDate(good)) << good;
    for (const char* bad : {"2026-02-29", "2026-13-01", "2026-00-10", "2026-1-01", "26-12-25", "2026/12/25",
                            "2026-12-32", "1999-12-31", "", "2026-12-2x"})
        EXPECT_FALSE(Daily::IsDate(bad)) << bad;
}

TEST(Daily, AnAttemptBelongsToTheDayItBegan) {
    // Five minutes after midnight, yesterday's attempt may still be sent; not the day before.
    const std::int64_t justAfterMidnight = 1798156800 + 300;
    const std::string body = "user_id=" + Key('a') + "&replay=" + UrlEscape("AAAA");
    EXPECT_EQ(Daily::ParseFields(body + "&daily=2026-12-24", justAfterMidnight).date, "2026-12-24");
    EXPECT_EQ(Daily::ParseFields(body + "&daily=2026-12-25", justAfterMidnight).date, "2026-12-25");
    EXPECT_FALSE(Daily::ParseFields(body + "&daily=2026-12-23", justAfterMidnight).error.empty());
    EXPECT_FALSE(Daily::ParseFields(body + "&daily=2026-12-26", justAfterMidnight).error.empty());
}

TEST(Daily, TheVerdictChecksTheDaysSeedAndItsStartingRecord) {
    const std::string seed = std::to_string(Daily::SeedFor("2026-12-25", "salt"));
    const std::string good = R"({"verified":true,"days":3,"seed":")" + seed + R"(","daily_start":true})";
    EXPECT_EQ(Daily::CheckVerifierLine(good, "2026-12-25", "salt"), "");
    struct Case {
        std::string line, date;
        const char* reason;
    };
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
    EXPECT_EQ(seed, std::to_string(Daily::SeedFor(Today(), ServiceOptions().dailySalt)));
    // Another process with the same salt names the same seed; another salt, another seed.
    StartService(TestOptions());
    EXPECT_EQ(GetJson("?daily=1")["seed"], seed);
    ServiceOptions salted = TestOptions();
    salted.dailySalt = "the operator's own";
    StartService(salted);
    EXPECT_NE(GetJson("?daily=1")["seed"], seed);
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
        auto again = Post(DailyBody(Key('a'), "Ann again", days, 50));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 200);
        EXPECT_EQ(again->body, R"({"ok":true,"stored":false})");
    }
    Json board = GetJson("?daily_leaderboard=1");
    EXPECT_EQ(Column(board, "user_name"), std::vector<std::string>{"Ann"});
    EXPECT_EQ(Column(board, "days"), std::vector<std::string>{"3"});
    // The daily run is not the player's campaign: the ordinary board knows nothing of it.
    EXPECT_TRUE(Page(1).empty());
    EXPECT_EQ(GetJson("?user_id=" + Key('a')), Json());
    // The same player may play tomorrow's; yesterday's board is another board.
    const std::string yesterday = Daily::DateOf(Now() - 86400);
    auto late = Post(DailyBody(Key('a'), "Ann", 5, 1, yesterday));
    ASSERT_TRUE(late);
    EXPECT_EQ(late->body, R"({"ok":true,"stored":true,"verified":"pending"})");
    EXPECT_EQ(Column(GetJson("?daily_leaderboard=1&date=" + yesterday), "days"),
              std::vector<std::string>{"5"});
    EXPECT_EQ(Column(GetJson("?daily_leaderboard=1&date=" + Today()), "days"), std::vector<std::string>{"3"});
}

TEST_P(DailyService, RanksTheDayByDaysThenKillsThenEarlierUpload) {
    struct Run {
        char key;
        const char* name;
        int days, zombies;
    };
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
        EXPECT_EQ(record["rank"], rank);
        EXPECT_EQ(record["user_id"].get<std::string>().size(), 16u);
        EXPECT_TRUE(record.contains("last_modified"));
        EXPECT_EQ(record["verify_state"], "pending");
        EXPECT_EQ(record["watchable"], "false");
    }
    EXPECT_NE(board.dump().find("Early four"), std::string::npos);
    EXPECT_EQ(board.dump().find(Key('a')), std::string::npos);
    // Ten to a page.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Post(DailyBody(Key(static_cast<char>('f' + i)), "Filler", 1, i)));
    EXPECT_EQ(GetJson("?daily_leaderboard=1").size(), 10u);
    Json second = GetJson("?daily_leaderboard=2");
    EXPECT_EQ(second.size(), 5u);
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
    const Case refused[] = {
        {base + "&daily=" + Today(), "a daily run must carry its replay"},
        {base + "&daily=tomorrow" + ReplayField, "daily must be a date written YYYY-MM-DD"},
        {base + "&daily=" + Daily::DateOf(Now() - 3 * 86400) + ReplayField,
         "daily must be today's date or yesterday's"},
        {base + "&daily=" + Today() + "&replay=" + UrlEscape("not base64!"), "replay is not base64"},
        {"days=9&daily=" + Today() + ReplayField, "user_id is missing"},
    };
    for (const Case& c : refused) {
        auto reply = Post(c.body);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400) << c.why;
        EXPECT_NE(reply->body.find(c.why), std::string::npos) << reply->body;
    }
    EXPECT_EQ(GetJson("?daily_leaderboard=1"), Json::object());
    auto badDate = Get("?daily_leaderboard=1&date=2026-02-30");
    ASSERT_TRUE(badDate);
    EXPECT_EQ(badDate->status, 400);
    // An ordinary upload, with or without a replay, goes to the ordinary board as before.
    auto plain = PostForm(form);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 200);
    EXPECT_EQ(Page(1).size(), 1u);
    EXPECT_EQ(GetJson("?daily_leaderboard=1"), Json::object());
}

INSTANTIATE_TEST_SUITE_P(Stores, DailyService, ::testing::Values("sqlite", "postgresql"), BackendName);

} // namespace
} // namespace talom::server::test
