// The leaderboard service over HTTP, against a real service on each store.
#include "ServiceFixture.h"

#include "server/core/PlayerKey.h"

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <pqxx/pqxx>

#include <random>
#include <thread>

namespace talom::server::test {

namespace {

// The game's keys, then those of the check by replay (old clients ignore them).
const std::vector<std::string> RECORD_KEYS = {
    "id",   "rank",           "user_id",       "user_name", "device_model", "map_name",      "level_name",
    "days", "zombies_killed", "last_modified", "verified",  "verify_state", "verify_reason", "watchable"};

// Sets the four fields the ranking tests care about; device, map and level keep the form's
// defaults, which the first test reads back. Numbers go in as text because the form sends text,
// which also lets BadForms put "ten" or "2.5" in their place.
Form Player(const std::string& id, const std::string& name, int days, int zombies) {
    Form form;
    form.userId = id;
    form.userName = name;
    form.days = std::to_string(days);
    form.zombiesKilled = std::to_string(zombies);
    return form;
}

// True when `text` follows `pattern`: 'd' a decimal digit, 'x' a lower-case hex digit,
// anything else itself.
bool Matches(const std::string& text, const std::string& pattern) {
    // Equal lengths are settled first, so that pattern[i] is in range for each character of the
    // text.
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool digit = c >= '0' && c <= '9';
        // The pattern's character picks the test to apply, and the condition is true when that
        // test fails. For 'x', "a" passes and "A" does not. The letters d and x therefore cannot
        // stand for themselves in a pattern.
        if (pattern[i] == 'd'   ? !digit
            : pattern[i] == 'x' ? !(digit || (c >= 'a' && c <= 'f'))
                                : c != pattern[i]) {
            return false;
        }
    }
    return true;
}

// Checks one record as the game receives it: each value is a string, numbers included. The keys
// are compared as a sequence with RECORD_KEYS, so a moved key fails as surely as a missing or
// extra one. A failed ASSERT here leaves only this helper; the calling test goes on.
void ExpectRecordShape(const Json& record) {
    ASSERT_TRUE(record.is_object());
    std::vector<std::string> keys;
    for (auto& [key, value] : record.items()) {
        keys.push_back(key);
        EXPECT_TRUE(value.is_string()) << key;
    }
    EXPECT_EQ(keys, RECORD_KEYS);
    EXPECT_TRUE(Matches(record["last_modified"], "dddd-dd-dd dd:dd:dd")) << record["last_modified"];
}

// Keeps the order of the records, so comparing the result with a list of names checks the ranking
// itself and not just who is on the page.
std::vector<std::string> Names(const std::vector<Json>& records) {
    std::vector<std::string> names;
    for (const Json& r : records)
        names.push_back(r["user_name"]);
    return names;
}

// Adds nothing to the fixture; it gives these tests a suite of their own, which the instantiation
// at the end runs on each store.
class Service : public ServiceFixture {};

TEST_P(Service, AnswersEveryReplyFormOnBothPaths) {
    // The path goes into both the identifier and the name, so the two uploads are two players and
    // the lookup further down can tell which path brought which record.
    for (const std::string path : {"/index.php", "/talom/index.php"}) {
        auto res = Post(Player("id-" + path, "Ann" + path, 4, 9).Encode(), path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), "application/json; charset=utf-8");
    }
    std::vector<Json> page = Page(1);
    ASSERT_EQ(page.size(), 2u);
    for (const Json& record : page)
        ExpectRecordShape(record);
    // Both runs have 4 days and 9 zombies, so the order of upload alone decides: the one sent to
    // /index.php came first and has rank 1.
    EXPECT_EQ(page[0]["rank"], "1");
    EXPECT_EQ(page[1]["rank"], "2");
    EXPECT_EQ(page[0]["days"], "4");
    EXPECT_EQ(page[0]["zombies_killed"], "9");
    EXPECT_EQ(page[0]["device_model"], "Linux PC");
    EXPECT_EQ(page[0]["map_name"], "Outskirts");
    EXPECT_EQ(page[0]["level_name"], "Gas Station");

    auto viaProduction = Get("?leaderboard=1", "/talom/index.php");
    ASSERT_TRUE(viaProduction);
    EXPECT_EQ(Json::parse(viaProduction->body), Json::parse(Get("?leaderboard=1")->body));

    Json user = GetJson("?user_id=id-/talom/index.php");
    ASSERT_TRUE(user.is_object());
    ASSERT_EQ(user.size(), 1u);
    ExpectRecordShape(user["user"]);
    EXPECT_EQ(user["user"]["user_name"], "Ann/talom/index.php");
    EXPECT_EQ(user["user"]["rank"], "2");

    // Nothing found has two forms: an unknown player is answered with JSON null, a page past the
    // end of the ranking with an empty object.
    EXPECT_TRUE(GetJson("?user_id=never-uploaded").is_null());
    EXPECT_EQ(Get("?leaderboard=2")->body, "{}");
}

TEST_P(Service, KeepsEachPlayersBestRun) {
    ASSERT_EQ(PostForm(Player("p1", "First", 10, 50))->status, 200);
    // A shorter run is answered with success and changes nothing.
    auto shorter = PostForm(Player("p1", "Second", 5, 900));
    ASSERT_EQ(shorter->status, 200);
    Json user = GetJson("?user_id=p1")["user"];
    EXPECT_EQ(user["user_name"], "First");
    EXPECT_EQ(user["days"], "10");
    EXPECT_EQ(user["zombies_killed"], "50");
    // As long a run replaces every field, even with fewer zombies.
    ASSERT_EQ(PostForm(Player("p1", "Third", 10, 20))->status, 200);
    user = GetJson("?user_id=p1")["user"];
    EXPECT_EQ(user["user_name"], "Third");
    EXPECT_EQ(user["zombies_killed"], "20");
    // One more day wins although the zombies fall from 20 to 0: days alone decide whether a run
    // replaces the stored one.
    ASSERT_EQ(PostForm(Player("p1", "Fourth", 11, 0))->status, 200);
    user = GetJson("?user_id=p1")["user"];
    EXPECT_EQ(user["user_name"], "Fourth");
    EXPECT_EQ(user["days"], "11");
    // Four uploads under one identifier leave one record, so a better run replaces the old one and
    // does not add a row.
    EXPECT_EQ(Page(1).size(), 1u);
}

TEST_P(Service, RanksByDaysThenZombiesThenEarlierUpload) {
    // Uploaded in this order; expected places in the comment.
    ASSERT_EQ(PostForm(Player("a", "A", 5, 10))->status, 200); // 4
    ASSERT_EQ(PostForm(Player("b", "B", 9, 1))->status, 200);  // 1
    ASSERT_EQ(PostForm(Player("c", "C", 5, 30))->status, 200); // 2
    ASSERT_EQ(PostForm(Player("d", "D", 5, 10))->status, 200); // 5 (ties A, later)
    ASSERT_EQ(PostForm(Player("e", "E", 5, 12))->status, 200); // 3
    ASSERT_EQ(PostForm(Player("f", "F", 1, 0))->status, 200);  // 6
    // B leads with 9 days. The four runs of 5 days follow by zombies, 30, 12, 10 and 10, with A
    // before D because it was uploaded earlier. F, with 1 day, is last.
    EXPECT_EQ(Names(Page(1)), (std::vector<std::string>{"B", "C", "E", "A", "D", "F"}));
    std::map<std::string, std::string> ranks = {{"a", "4"}, {"b", "1"}, {"c", "2"},
                                                {"d", "5"}, {"e", "3"}, {"f", "6"}};
    // The rank in a single player's record must agree with that player's place on the page, so
    // each one is asked for separately.
    for (const auto& [id, rank] : ranks)
        EXPECT_EQ(GetJson("?user_id=" + id)["user"]["rank"], rank) << id;

    // Sending the same run again keeps the place among equals (only the name changes)...
    ASSERT_EQ(PostForm(Player("a", "A2", 5, 10))->status, 200);
    EXPECT_EQ(Names(Page(1)), (std::vector<std::string>{"B", "C", "E", "A2", "D", "F"}));
    // ...while reaching a score anew counts as a later upload.
    ASSERT_EQ(PostForm(Player("a", "A3", 5, 9))->status, 200);
    // The run with 9 zombies is as long as the stored one, so it replaces it and drops A behind D.
    // Coming back to 10 then ties with D again, but as the later of the two, so places 4 and 5 are
    // swapped.
    ASSERT_EQ(PostForm(Player("a", "A4", 5, 10))->status, 200);
    EXPECT_EQ(Names(Page(1)), (std::vector<std::string>{"B", "C", "E", "D", "A4", "F"}));
    EXPECT_EQ(GetJson("?user_id=a")["user"]["rank"], "5");
}

TEST_P(Service, PagesHoldTenRecordsInRankOrder) {
    // Player i survives i days, so p25 is first and p1 last. The 25 records make pages of 10, 10
    // and 5, and page 3 starts at rank 21.
    for (int i = 1; i <= 25; ++i) {
        ASSERT_EQ(PostForm(Player("p" + std::to_string(i), "P" + std::to_string(i), i, 0))->status, 200);
    }
    std::vector<Json> first = Page(1);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(first.front()["days"], "25");
    EXPECT_EQ(first.back()["rank"], "10");
    std::vector<Json> third = Page(3);
    ASSERT_EQ(third.size(), 5u);
    EXPECT_EQ(third.front()["rank"], "21");
    EXPECT_EQ(third.back()["days"], "1");
    EXPECT_EQ(Get("?leaderboard=4")->body, "{}");
    EXPECT_EQ(Get("?leaderboard=1000000000")->body, "{}");
    // Anything that is not a page number of 1 or more is page 1.
    std::string pageOne = Get("?leaderboard=1")->body;
    // Signs, fractions, trailing letters and a number too large to hold all fall back to page 1. A
    // huge number that can still be held, such as the 1000000000 above, is a real page that
    // happens to be empty.
    for (const std::string bad :
         {"0", "-2", "abc", "", "2x", "+3", "99999999999999999999", "1.5", "%31%30"}) {
        auto res = Get("?leaderboard=" + bad);
        ASSERT_TRUE(res);
        if (bad == "%31%30") continue; // "10" once decoded, a real page number
        EXPECT_EQ(res->body, pageOne) << bad;
    }
    // The escapes decode to 10, and page 10 is past the end of 25 records. Had the text been
    // judged before decoding, the answer would have been page 1.
    EXPECT_EQ(Get("?leaderboard=%31%30")->body, "{}");
    // Leading zeros are allowed: this is page 7, which is empty, and not a malformed number
    // answered with page 1.
    EXPECT_EQ(Get("?leaderboard=007")->body, "{}");
    EXPECT_EQ(Page(2).front()["rank"], "11");
}

// A service that has just started has not read the ranking yet: readers arriving together
// must all wait for that first read instead of answering from the empty ranking.
TEST_P(Service, FirstReadsTogetherAllSeeTheStoredRanking) {
    // Thirty runs fill page 1 with ten records, so a reader answered too early stands out by its
    // count.
    for (int i = 0; i < 30; ++i) {
        Form f;
        f.userId = "first-reads-player-" + std::to_string(i);
        f.days = std::to_string(1 + i);
        ASSERT_EQ(PostForm(f)->status, 200);
    }
    // The race exists only around a service's first read, so each round starts the service again
    // to get another chance at it.
    for (int round = 0; round < 5; ++round) {
        StartService(TestOptions()); // a fresh process view of the same database
        int port = service->Port();
        std::vector<std::thread> readers;
        std::atomic<int> empty{0};
        for (int t = 0; t < 8; ++t) {
            // Each reader has its own client, so the requests can really overlap. Results are
            // counted in an atomic and judged after the joins, which also keep the counter alive
            // for as long as a thread refers to it.
            readers.emplace_back([port, &empty] {
                httplib::Client c("127.0.0.1", port);
                auto res = c.Get("/index.php?leaderboard=1");
                if (!res || res->status != 200 || Json::parse(res->body).size() != 10) ++empty;
            });
        }
        for (auto& r : readers)
            r.join();
        EXPECT_EQ(empty.load(), 0) << "round " << round;
    }
}

TEST_P(Service, StoresHostileTextLiterally) {
    const std::vector<std::string> names = {"'; DROP TABLE records; --",
                                            "Robert\"); DELETE FROM talom_records;--",
                                            "' OR '1'='1",
                                            "<script>x</script>",
                                            "%27%20OR%201=1",
                                            "Zoë 🧟 день",
                                            "\\x00 $1 ?1 :name"};
    // The days fall from 50 by one for each name, so page order equals list order and page[i] can
    // be compared with names[i] directly. The list must stay within the ten records of one page.
    for (std::size_t i = 0; i < names.size(); ++i) {
        Form form = Player("hostile" + std::to_string(i), names[i], 50 - static_cast<int>(i), 0);
        form.mapName = names[i];
        // Replaces the identifier given to Player above, so the awkward text also passes through
        // the lookup by player. The index at the end keeps the identifiers distinct.
        form.userId = names[i] + std::to_string(i);
        ASSERT_EQ(PostForm(form)->status, 200) << names[i];
    }
    std::vector<Json> page = Page(1);
    ASSERT_EQ(page.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(page[i]["user_name"], names[i]);
        EXPECT_EQ(page[i]["map_name"], names[i]);
        // The identifier has to be escaped for the query. One of the names holds "%27", which sent
        // as it stands would be decoded to a quote and would look up somebody else.
        EXPECT_EQ(GetJson("?user_id=" + UrlEscape(names[i] + std::to_string(i)))["user"]["user_name"],
                  names[i]);
    }
}

// One upload that must be refused; the label is printed when a check fails, since the body alone
// may be unreadable.
struct BadForm {
    const char* what;
    std::string body;
};

// Builds the uploads to refuse. Each changed row starts from a form that is valid in itself, so
// its refusal can be put down to the one thing changed.
std::vector<BadForm> BadForms() {
    Form ok;
    // Works on a copy, so no change leaks into the next row. The parameter is generic because each
    // lambda passed in has a type of its own.
    auto with = [&](auto change) {
        Form f = ok;
        change(f);
        return f.Encode();
    };
    std::string valid = ok.Encode();
    // Limits are tested one step outside: 0 and 100001 days, 65 characters, 161 for the
    // identifier. The NUL row gives its length explicitly, as the string would otherwise end after
    // "a". The last rows append to a valid body, so a broken escape is refused even in a field the
    // service has no use for.
    return {
        {"no user_id", "user_name=a&device_model=b&map_name=c&level_name=d&days=1&zombies_killed=0"},
        {"no days", "user_id=x&user_name=a&device_model=b&map_name=c&level_name=d&zombies_killed=0"},
        {"no zombies", "user_id=x&user_name=a&device_model=b&map_name=c&level_name=d&days=1"},
        {"no level", "user_id=x&user_name=a&device_model=b&map_name=c&days=1&zombies_killed=0"},
        {"empty body", ""},
        {"days 0", with([](Form& f) { f.days = "0"; })},
        {"days too many", with([](Form& f) { f.days = "100001"; })},
        {"days negative", with([](Form& f) { f.days = "-4"; })},
        {"days fraction", with([](Form& f) { f.days = "2.5"; })},
        {"days text", with([](Form& f) { f.days = "ten"; })},
        {"days empty", with([](Form& f) { f.days = ""; })},
        {"days spaced", with([](Form& f) { f.days = " 3"; })},
        {"days huge", with([](Form& f) { f.days = "99999999999999999999999"; })},
        {"zombies negative", with([](Form& f) { f.zombiesKilled = "-1"; })},
        {"zombies too many", with([](Form& f) { f.zombiesKilled = "10000001"; })},
        {"name 65 chars", with([](Form& f) { f.userName = std::string(65, 'n'); })},
        {"model 65 chars", with([](Form& f) { f.deviceModel = std::string(65, 'm'); })},
        {"map 65 chars", with([](Form& f) { f.mapName = std::string(65, 'm'); })},
        {"level 65 chars", with([](Form& f) { f.levelName = std::string(65, 'l'); })},
        {"id 161 chars", with([](Form& f) { f.userId = std::string(161, 'i'); })},
        {"id empty", with([](Form& f) { f.userId = ""; })},
        {"name not UTF-8", with([](Form& f) { f.userName = "bad\xff"; })},
        {"name overlong UTF-8", with([](Form& f) { f.userName = "\xc0\xaf"; })},
        {"name surrogate", with([](Form& f) { f.userName = "\xed\xa0\x80"; })},
        {"name truncated UTF-8", with([](Form& f) { f.userName = "\xe2\x82"; })},
        {"id not UTF-8", with([](Form& f) { f.userId = "\xfe\xfe"; })},
        {"name newline", with([](Form& f) { f.userName = "two\nlines"; })},
        {"name NUL", with([](Form& f) { f.userName = std::string("a\0b", 3); })},
        {"broken escape", valid + "&x=%G1"},
        {"cut escape", valid + "&x=%4"},
        {"field twice", valid + "&days=7"},
    };
}

TEST_P(Service, RefusesBadUploadsWithJsonErrorAndChangesNothing) {
    Form first;
    first.userName = "Kept";
    first.days = "2";
    ASSERT_EQ(PostForm(first)->status, 200);
    // The whole reply is kept, so the comparison after the loop covers every field of the page and
    // would also notice an added record.
    const std::string before = Get("?leaderboard=1")->body;
    for (const BadForm& bad : BadForms()) {
        auto res = Post(bad.body);
        ASSERT_TRUE(res) << bad.what;
        EXPECT_EQ(res->status, 400) << bad.what;
        // Parsing without exceptions turns a reply that is not JSON into a value that is no
        // object. The next check then fails with the row's label instead of an exception ending
        // the test.
        Json body = Json::parse(res->body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << bad.what;
        EXPECT_TRUE(body["error"].is_string()) << bad.what;
    }
    EXPECT_EQ(Get("?leaderboard=1")->body, before);
    // The limits themselves are accepted: 64 characters (not bytes) and the bounds.
    Form edge;
    // The longest identifier allowed; BadForms sends one of 161 characters to be refused.
    edge.userId = std::string(160, 'k');
    edge.userName = "";
    // Each of these letters takes two bytes in UTF-8, so the name is 64 characters but 128 bytes.
    // A limit counted in bytes would refuse it.
    for (int i = 0; i < 64; ++i)
        edge.userName += "ж";
    edge.days = "100000";
    edge.zombiesKilled = "10000000";
    ASSERT_EQ(PostForm(edge)->status, 200);
    Json user = GetJson("?user_id=" + edge.userId)["user"];
    EXPECT_EQ(user["user_name"], edge.userName);
    EXPECT_EQ(user["days"], "100000");
    // The lower bounds, 1 day and 0 zombies, under a new identifier so that the run is not simply
    // ignored as shorter than the one before.
    Form low = edge;
    low.userId = "low";
    low.days = "1";
    low.zombiesKilled = "0";
    EXPECT_EQ(PostForm(low)->status, 200);
}

TEST_P(Service, RefusesBadQueries) {
    // Covers queries that ask for nothing known, an empty identifier, a broken escape, an overlong
    // UTF-8 sequence, and a parameter given twice, which is refused just as a repeated form field
    // is.
    for (const std::string query : {"", "?", "?page=2", "?user_id=", "?user_id=%ZZ", "?user_id=%C0%AF",
                                    "?leaderboard=1&leaderboard=2"}) {
        auto res = Get(query);
        ASSERT_TRUE(res) << query;
        EXPECT_EQ(res->status, 400) << query;
        EXPECT_TRUE(Json::parse(res->body)["error"].is_string()) << query;
    }
    EXPECT_EQ(Get("?user_id=" + std::string(161, 'x'))->status, 400);
    auto missing = Get("", "/other.php");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_TRUE(Json::parse(missing->body)["error"].is_string());
}

TEST_P(Service, NeverShowsOrLogsThePlayerIdentifier) {
    // Letters and digits only, so that the identifier needs no escaping and a leak would show it
    // exactly as written here.
    const std::string secret = "S3cretPlayerKey0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
    const std::string digest = PlayerKey::Digest(secret);
    Form form = Player(secret, "Visible", 7, 7);
    // The replies are found again by position further down: 3 is the leaderboard page and 4 the
    // player's own record. Inserting a request before them means changing those numbers.
    std::vector<std::string> bodies;
    bodies.push_back(PostForm(form)->body);
    bodies.push_back(Post(form.Encode() + "&days=1")->body); // refused: field twice
    form.days = "0";
    bodies.push_back(PostForm(form)->body); // refused: days
    bodies.push_back(Get("?leaderboard=1")->body);
    bodies.push_back(Get("?user_id=" + secret)->body);
    // The 200 extra characters take the identifier past its limit of 160, so this covers the error
    // reply for a lookup.
    bodies.push_back(Get("?user_id=" + secret + std::string(200, 'x'))->body);
    Json user = Json::parse(bodies[4])["user"];
    EXPECT_EQ(user["user_name"], "Visible");
    // The public handle: derived from the digest, never the identifier or the digest.
    EXPECT_EQ(user["user_id"], PlayerKey::Handle(digest));
    EXPECT_TRUE(Matches(user["user_id"], "xxxxxxxxxxxxxxxx")) << user["user_id"];
    // A page is keyed by rank, so "1" is the only player here; both kinds of reply must give the
    // same handle.
    EXPECT_EQ(Json::parse(bodies[3])["1"]["user_id"], user["user_id"]);
    // The access line is written just after the reply has gone out.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<std::string> lines = LogLines();
    // Six requests were sent, so at least six lines are expected. Without this check the search
    // below would pass on an empty log.
    EXPECT_GE(lines.size(), 6u);
    for (const std::string& text : bodies) {
        EXPECT_EQ(text.find(secret), std::string::npos) << text;
        EXPECT_EQ(text.find(digest), std::string::npos) << text;
        // The handle is 16 hex digits long, so the digest's first 16 are looked for separately: a
        // handle simply cut from the front of the digest would be caught here.
        EXPECT_EQ(text.find(digest.substr(0, 16)), std::string::npos) << text;
    }
    for (const std::string& line : lines) {
        // Only the first characters are searched for, so that an identifier cut short in the log
        // is found too.
        EXPECT_EQ(line.find("S3cret"), std::string::npos) << line;
        EXPECT_EQ(line.find(digest), std::string::npos) << line;
    }
}

// An upload may carry its replay (400 KiB of form); anything else keeps 8 KiB.
TEST_P(Service, RefusesBodiesOverTheirLimits) {
    Form form;
    std::string body = form.Encode() + "&padding=";
    const std::size_t most = ServiceOptions::MAX_UPLOAD_BODY_BYTES;
    // Pads to exactly the limit, so the first upload tests the largest body accepted. The one
    // further down adds a full limit's worth of padding to a form and so exceeds it by the length
    // of that form.
    std::string fits = body + std::string(most - body.size(), 'p');
    ASSERT_EQ(fits.size(), most);
    EXPECT_EQ(Post(fits)->status, 200);
    Form other = Player("big", "Big", 9, 9);
    std::string big = other.Encode() + "&padding=" + std::string(most, 'p');
    auto res = Post(big);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
    EXPECT_TRUE(Json::parse(res->body)["error"].is_string());
    EXPECT_TRUE(GetJson("?user_id=big").is_null());

    for (std::size_t size : {std::size_t(8192), std::size_t(9000)}) {
        // The request is put together by hand so that a GET can carry a body.
        httplib::Request get;
        get.method = "GET";
        get.path = "/index.php?leaderboard=1";
        get.body = std::string(size, 'g');
        get.set_header("Content-Type", "text/plain");
        httplib::Response reply;
        httplib::Error error = httplib::Error::Success;
        client->send(get, reply, error);
        EXPECT_EQ(reply.status, size <= ServiceOptions::MAX_BODY_BYTES ? 200 : 413) << size;
        // Each size starts on a new connection, so whatever the refusal did to the last one cannot
        // affect the next request.
        client = std::make_unique<httplib::Client>("127.0.0.1", service->Port());
    }
}

TEST_P(Service, LimitsRequestsPerAddress) {
    ServiceOptions options = TestOptions();
    // The rates are so small that practically nothing is refilled while the test runs: the bursts,
    // 3 reads and 2 uploads, are the whole allowance.
    options.readRate = 0.001;
    options.readBurst = 3;
    options.uploadRate = 0.001;
    options.uploadBurst = 2;
    StartService(options);
    EXPECT_EQ(PostForm(Player("r1", "R1", 1, 1))->status, 200);
    EXPECT_EQ(PostForm(Player("r2", "R2", 1, 1))->status, 200);
    auto refused = PostForm(Player("r3", "R3", 1, 1));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429);
    EXPECT_TRUE(Json::parse(refused->body)["error"].is_string());
    // Reads still succeed after the uploads have run out, so the two are counted separately. The
    // fourth read is refused although it asks for a player and not a page: all reads draw on one
    // allowance.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Get("?leaderboard=1")->status, 200);
    auto tooMany = Get("?user_id=r3");
    ASSERT_TRUE(tooMany);
    EXPECT_EQ(tooMany->status, 429);
    // The refused upload stored nothing.
    StartService(TestOptions());
    // The limited service would refuse this lookup as well, hence the restart with the ordinary
    // options on the same database.
    EXPECT_TRUE(GetJson("?user_id=r3").is_null());
    EXPECT_EQ(Page(1).size(), 2u);
}

TEST_P(Service, KeysLimitsOnTheProxysClientAddressOnlyWhenTrusted) {
    ServiceOptions options = TestOptions();
    options.readRate = 0.001;
    options.readBurst = 1;
    StartService(options);
    // Not trusted: the header is ignored, so it cannot dodge the limit.
    EXPECT_EQ(client->Get("/index.php?leaderboard=1", {{"X-Real-IP", "10.0.0.1"}})->status, 200);
    // With a burst of one, the second request is refused even though its header names another
    // address: both came over the same loopback address.
    EXPECT_EQ(client->Get("/index.php?leaderboard=1", {{"X-Real-IP", "10.0.0.2"}})->status, 429);
    options.trustedProxies = {"127.0.0.1"};
    StartService(options);
    EXPECT_EQ(client->Get("/index.php?leaderboard=1", {{"X-Real-IP", "10.0.0.1"}})->status, 200);
    // Once the proxy is trusted, each address in the header has its own burst of one. The second
    // address gets through, and only the first one's repeat is refused.
    EXPECT_EQ(client->Get("/index.php?leaderboard=1", {{"X-Real-IP", "10.0.0.2"}})->status, 200);
    EXPECT_EQ(client->Get("/index.php?leaderboard=1", {{"X-Real-IP", "10.0.0.1"}})->status, 429);
}

TEST_P(Service, SurvivesGarbageRequests) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    auto junk = [&](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s.push_back(static_cast<char>(random() % 256));
        return s;
    };
    for (int i = 0; i < 200; ++i) {
        auto res = Post(junk(random() % 300));
        ASSERT_TRUE(res);
        EXPECT_TRUE(res->status == 200 || res->status == 400) << res->status;
        // Odd rounds send junk as the whole query, even rounds as a page number. Escaping keeps
        // the request line valid, so that the junk gets as far as the service's own parsing.
        // Either status is accepted, since a bad page number is answered with page 1.
        auto get = Get("?" + (i % 2 ? UrlEscape(junk(random() % 100))
                                    : "leaderboard=" + UrlEscape(junk(random() % 20))));
        ASSERT_TRUE(get);
        EXPECT_TRUE(get->status == 200 || get->status == 400) << get->status;
    }
    // Raw bytes that are not HTTP at all.
    httplib::Client raw("127.0.0.1", service->Port());
    for (int i = 0; i < 20; ++i) {
        int sock = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(service->Port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // The blank line at the end marks the end of the headers for a server that tries to read
        // the bytes as a request.
        std::string bytes = junk(500) + "\r\n\r\n";
        // MSG_NOSIGNAL makes a send to a connection already closed by the server return an error;
        // otherwise SIGPIPE could end the test process.
        ASSERT_GT(::send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL), 0);
        ::close(sock);
    }
    EXPECT_EQ(PostForm(Player("after", "After", 3, 3))->status, 200);
    EXPECT_EQ(GetJson("?user_id=after")["user"]["user_name"], "After");
}

TEST_P(Service, ConcurrentUploadsAllLandUnderTheBestRunRule) {
    // Uploads that share a commit: new players, and one player racing with itself.
    constexpr int THREADS = 8, PER_THREAD = 20;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < THREADS; ++t) {
        // The thread's number is captured by value because the loop changes t while the threads
        // run; the rest is shared by reference and outlives the joins.
        threads.emplace_back([&, t] {
            httplib::Client c("127.0.0.1", service->Port());
            c.set_tcp_nodelay(true);
            for (int i = 0; i < PER_THREAD; ++i) {
                Form own = Player("c" + std::to_string(t) + "-" + std::to_string(i), "C", 1 + i, t);
                // The sums t * 20 + i run from 0 to 159 and so pass through every remainder of 37.
                // The longest run is 37 days, sent for example by thread 1 at i = 16, where 36 %
                // 37 + 1 = 37.
                Form shared =
                    Player("shared", "S" + std::to_string(t * 100 + i), 1 + (t * PER_THREAD + i) % 37, 5);
                for (const Form* f : {&own, &shared}) {
                    auto res = c.Post("/index.php", f->Encode(), "application/x-www-form-urlencoded");
                    if (!res || res->status != 200) ++failures;
                }
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
    for (int t = 0; t < THREADS; ++t) {
        for (int i = 0; i < PER_THREAD; ++i) {
            Json user = GetJson("?user_id=c" + std::to_string(t) + "-" + std::to_string(i))["user"];
            ASSERT_TRUE(user.is_object());
            EXPECT_EQ(user["days"], std::to_string(1 + i));
        }
    }
    // The shared player ends on the longest run any thread sent.
    EXPECT_EQ(GetJson("?user_id=shared")["user"]["days"], "37");
    std::int64_t ranked = 0;
    // Counts page by page up to the first empty one. The total must be 161: 8 times 20 players of
    // their own and the shared one, with nobody lost or listed twice.
    for (int page = 1; !Page(page).empty(); ++page)
        ranked += static_cast<std::int64_t>(Page(page).size());
    EXPECT_EQ(ranked, THREADS * PER_THREAD + 1);
}

TEST_P(Service, PagesStayInRankOrderWhileUploadsCommit) {
    // Forty players fill four pages, and the uploads below reuse their identifiers, so the pages
    // stay full while the order changes.
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(PostForm(Player("o" + std::to_string(i), "O", 1 + i % 5, i))->status, 200);
    std::atomic<bool> stop{false};
    std::vector<std::thread> uploaders;
    for (int t = 0; t < 4; ++t) {
        uploaders.emplace_back([&, t] {
            httplib::Client c("127.0.0.1", service->Port());
            std::mt19937 random(t);
            // Starts above the 5 days that the first uploads reach at most, and rises each time,
            // so that the runs keep replacing stored ones and moving players about.
            for (int days = 6; !stop; ++days) {
                Form f =
                    Player("o" + std::to_string(random() % 40), "O", days, static_cast<int>(random() % 100));
                c.Post("/index.php", f.Encode(), "application/x-www-form-urlencoded");
            }
        });
    }
    int pages = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < until) {
        int n = 1 + pages % 4;
        std::vector<Json> page = Page(n);
        ++pages;
        for (std::size_t i = 0; i < page.size(); ++i) {
            // The rank follows from the place: the first row of page 3 must be 10 * 2 + 1 = 21.
            // Order is checked within one reply only, as two pages may be read at different
            // moments.
            EXPECT_EQ(page[i]["rank"], std::to_string(10 * (n - 1) + 1 + static_cast<int>(i)));
            if (i == 0) continue;
            // Both numbers are negated so that a better run has the smaller key: 5 days with 30
            // zombies gives (-5, -30), which sorts before (-5, -10). Equal runs may stand side by
            // side, hence "less or equal".
            auto key = [](const Json& r) {
                return std::pair(-std::stoll(r["days"].get<std::string>()),
                                 -std::stoll(r["zombies_killed"].get<std::string>()));
            };
            ASSERT_LE(key(page[i - 1]), key(page[i])) << "page " << n << " row " << i << " of read " << pages;
        }
    }
    // Must come before the joins, as the uploaders loop until they see it.
    stop = true;
    for (auto& t : uploaders)
        t.join();
    // Makes sure the test really read many pages during the uploads and did not pass on a handful.
    EXPECT_GT(pages, 20);
}

TEST_P(Service, AChangeCommittedLateUnderASmallerNumberIsNotMissed) {
    if (GetParam() != "postgresql") GTEST_SKIP() << "SQLite has one writer: its changes commit in order";
    // Two writers as two service processes would be: the first to start commits last.
    const std::string insert =
        "INSERT INTO talom_records (digest, handle, user_name, device_model, map_name, level_name, days, "
        "zombies_killed, seq, version, modified) VALUES ($1, 'handle', $1, 'd', 'm', 'l', $2, 0, "
        "txid_current() * 1048576 + 1, txid_current() * 1048576 + 1, 0)";
    // Two connections, because both transactions must be open at the same time.
    pqxx::connection early(database->Url()), late(database->Url());
    pqxx::work first(early);
    // The insert takes the transaction's number, and both seq and version are computed from it.
    // Running it before the second writer starts is what gives "Early" the smaller number.
    first.exec_params(insert, "Early", 5);
    {
        pqxx::work second(late);
        second.exec_params(insert, "Late", 4);
        second.commit();
    }
    // Past the 100 ms in which the service looks again for other processes' changes.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(Names(Page(1)), (std::vector<std::string>{"Late"}));
    first.commit();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // "Early" becomes visible only after a larger version has already been read, so looking just
    // for versions above the highest one seen would miss it. It ranks first with 5 days against 4.
    EXPECT_EQ(Names(Page(1)), (std::vector<std::string>{"Early", "Late"}));
}

TEST_P(Service, AnotherServiceProcessSeesUploads) {
    // A second service on the same database, as behind a load balancer.
    std::unique_ptr<Store> otherStore = Store::Open(database->Url());
    Leaderboard::Options fast;
    // With no interval between its looks at the store, the second service needs no waiting in this
    // test.
    fast.syncInterval = std::chrono::milliseconds(0);
    Leaderboard other(*otherStore, fast);
    // Read before the first upload, so the second service already holds an empty ranking and has
    // to bring it up to date later, not merely load it for the first time.
    EXPECT_EQ(other.PageJson(1), "{}");
    ASSERT_EQ(PostForm(Player("x", "X", 3, 0))->status, 200);
    ASSERT_EQ(PostForm(Player("y", "Y", 4, 0))->status, 200);
    Json page = Json::parse(other.PageJson(1));
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page.begin().value()["user_name"], "Y");
    // And the other way round: an upload through the second one moves the first's ranks.
    Upload upload;
    // The same player as the first upload, now with 9 days in place of 3, which moves x ahead of y
    // and y down to rank 2.
    upload.userId = "x";
    upload.userName = "X2";
    upload.days = 9;
    other.Save(upload);
    // The first service looks for other processes' uploads every 100 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(Json::parse(other.UserJson("x"))["user"]["rank"], "1");
    EXPECT_EQ(GetJson("?user_id=y")["user"]["rank"], "2");
    EXPECT_EQ(GetJson("?user_id=x")["user"]["user_name"], "X2");
}

// Each test above runs once for each of these names. The test of late commits compares its
// parameter with "postgresql", so the spelling has to match there.
INSTANTIATE_TEST_SUITE_P(Stores, Service, ::testing::Values("sqlite", "postgresql"), BackendName);

} // namespace

} // namespace talom::server::test
