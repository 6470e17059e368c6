// The request parsing on its own: encodings and the page number.
#include "server/core/RequestParser.h"

#include <gtest/gtest.h>

namespace talom::server::test {

namespace {

TEST(RequestParser, ChecksUtf8) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"plain", true},
        {"Zo\xc3\xab", true},
        {"\xf0\x9f\xa7\x9f", true},
        {"\xe2\x82\xac", true},
        {"\xc3", false},
        {"\xc0\x80", false},
        {"\xe0\x80\xaf", false},
        {"\xed\xbf\xbf", false},
        {"\xf4\x90\x80\x80", false},
        {"\x80", false},
        {"\xf8\x88\x80\x80\x80", false},
        {"\xe2\x28\xa1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RequestParser::IsValidUtf8(c.text), c.valid) << c.text;
    EXPECT_EQ(RequestParser::CountChars("Zo\xc3\xab \xf0\x9f\xa7\x9f"), 5u);
}

TEST(RequestParser, DecodesFormsAndQueries) {
    std::string error;
    auto params = RequestParser::DecodeForm("a=1&b=x+y%21&&c&d=%e2%82%AC", &error);
    ASSERT_TRUE(params);
    EXPECT_EQ(*params, (Params{{"a", "1"}, {"b", "x y!"}, {"c", ""}, {"d", "\xe2\x82\xac"}}));
    EXPECT_FALSE(RequestParser::DecodeForm("a=%", &error));
    EXPECT_FALSE(RequestParser::DecodeForm("a=%1", &error));
    EXPECT_FALSE(RequestParser::DecodeForm("a=1&a=2", &error));
    EXPECT_FALSE(error.empty());

    QueryRequest user = RequestParser::ParseQuery("user_id=abc&leaderboard=3");
    EXPECT_EQ(user.kind, QueryRequest::Kind::User);
    EXPECT_EQ(user.userId, "abc");
    QueryRequest page = RequestParser::ParseQuery("leaderboard=12");
    EXPECT_EQ(page.kind, QueryRequest::Kind::Page);
    EXPECT_EQ(page.page, 12);
    EXPECT_EQ(RequestParser::ParseQuery("other=1").kind, QueryRequest::Kind::Invalid);
}

TEST(RequestParser, ReadsPageNumbers) {
    const std::pair<const char*, int> cases[] = {
        {"1", 1},          {"2", 2},  {"010", 10}, {"1000000000", 1000000000},
        {"1000000001", 1}, {"0", 1},  {"-1", 1},   {"", 1},
        {"x", 1},          {"3 ", 1}, {"+3", 1},   {"18446744073709551617", 1},
    };
    for (auto [text, page] : cases)
        EXPECT_EQ(RequestParser::ParsePage(text), page) << text;
}

TEST(RequestParser, ParsesTheGamesUploadForm) {
    UploadRequest request = RequestParser::ParseUpload("user_id=K3y&user_name=Ann+Lee&device_model=Pixel%207&"
                                                       "map_name=Outskirts&level_name=N%2FA&days=12&zombies_"
                                                       "killed=0");
    ASSERT_TRUE(request.upload) << request.error;
    EXPECT_EQ(request.upload->userId, "K3y");
    EXPECT_EQ(request.upload->userName, "Ann Lee");
    EXPECT_EQ(request.upload->deviceModel, "Pixel 7");
    EXPECT_EQ(request.upload->levelName, "N/A");
    EXPECT_EQ(request.upload->days, 12);
    EXPECT_EQ(request.upload->zombiesKilled, 0);
}

// The replay rides as one more field, base64 as RFC 4648 writes it, within its cap; a
// peer that sends none (or an empty one) uploads as before. "daily" passes through unread.
TEST(RequestParser, TakesTheReplayFieldOnlyAsWellFormedBase64WithinItsCap) {
    const std::string form = "user_id=K3y&user_name=Ann&device_model=PC&map_name=M&level_name=L&days=3&"
                             "zombies_killed=1";
    const std::string most(RequestParser::MAX_REPLAY_BYTES, 'r');
    struct Case {
        const char* what;
        std::string field; // as sent (URL-encoded)
        bool accepted;
    } cases[] = {
        {"none", "", true},
        {"empty", "&replay=", true},
        {"one byte", "&replay=YQ%3D%3D", true},
        {"two bytes", "&replay=YWI%3D", true},
        {"three bytes", "&replay=YWJj", true},
        {"at the cap", "&replay=" + RequestParser::EncodeBase64(most), true},
        {"past the cap", "&replay=" + RequestParser::EncodeBase64(most + "r"), false},
        {"not base64", "&replay=days%3D9999", false},
        {"short of a quartet", "&replay=YWJ", false},
        {"padding inside", "&replay=YQ%3D%3DYWJj", false},
        {"loose bits under the padding", "&replay=YR%3D%3D", false},
        {"a space for a plus", "&replay=a+bc", false},
        {"sent twice", "&replay=YWJj&replay=YWJj", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UploadRequest request = RequestParser::ParseUpload(form + c.field + "&daily=2026-12-25");
        EXPECT_EQ(request.upload.has_value(), c.accepted) << request.error;
        if (request.upload) {
            EXPECT_EQ(request.upload->daily, "2026-12-25");
            std::optional<std::string> bytes = RequestParser::DecodeBase64(request.upload->replay);
            ASSERT_TRUE(bytes);
            EXPECT_EQ(RequestParser::EncodeBase64(*bytes), request.upload->replay);
        }
    }
    EXPECT_EQ(RequestParser::DecodeBase64("YWJj"), "abc");
}

TEST(RequestParser, ReadsTheReplayAndVerifiedQueries) {
    QueryRequest replay = RequestParser::ParseQuery("replay=0123456789abcdef&daily=2026-12-25");
    EXPECT_EQ(replay.kind, QueryRequest::Kind::Replay);
    EXPECT_EQ(replay.handle, "0123456789abcdef");
    EXPECT_EQ(replay.daily, "2026-12-25");
    for (const char* bad :
         {"replay=", "replay=0123456789ABCDEF", "replay=0123456789abcde", "replay=../../etc"})
        EXPECT_EQ(RequestParser::ParseQuery(bad).kind, QueryRequest::Kind::Invalid) << bad;
    EXPECT_TRUE(RequestParser::ParseQuery("leaderboard=2&verified=1").verifiedOnly);
    EXPECT_FALSE(RequestParser::ParseQuery("leaderboard=2&verified=0").verifiedOnly);
    EXPECT_FALSE(RequestParser::ParseQuery("leaderboard=2").verifiedOnly);
}

} // namespace

} // namespace talom::server::test
