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

} // namespace

} // namespace talom::server::test
