// The reply reader: what each kind of reply is taken for, and the values read from records.
#include "game/online/ReplyReader.h"

#include <gtest/gtest.h>

namespace talom::game {
namespace {

using Kind = Reply::Kind;

struct KindCase {
    const char* text;
    Kind kind;
};

// The close pairs matter most: an empty object counts as Empty but an empty list as NotObject, and
// "_error_" means Error only while it is the sole key. With "other" beside it the reply is an
// ordinary Object. Single-quoted text is accepted, yet a cut-off reply is Unparsable even when its
// first record is complete.
TEST(ReplyReader, SortsEveryKindOfReply) {
    const KindCase cases[] = {
        {"", Kind::Empty},
        {"  \r\n", Kind::Empty},
        {"null", Kind::Empty},
        {"{}", Kind::Empty},
        {"[]", Kind::NotObject},
        {"[{\"rank\":\"1\"}]", Kind::NotObject},
        {"42", Kind::NotObject},
        {"\"text\"", Kind::NotObject},
        {"true", Kind::NotObject},
        {"{'_error_':'Cannot connect to destination host'}", Kind::Error},
        {"{\"_error_\":\"HTTP 404\"}", Kind::Error},
        {"{'_error_':'it\\'s down'}", Kind::Error},
        // An error message with an unescaped quote, as a careless client would build it.
        {"{'_error_':'it's down'}", Kind::Unparsable},
        {"{\"_error_\":\"x\",\"other\":1}", Kind::Object},
        {"{\"user\":{\"days\":\"3\"}}", Kind::Object},
        {"{\"1\":{\"rank\":\"1\"},\"2\":{\"rank\":\"2\"}}", Kind::Object},
        {"{\"1\":{\"rank\":\"1\"}", Kind::Unparsable},
        {"{\"1\":{\"rank\":\"1\"},\"2\":{\"ra", Kind::Unparsable},
        {"<html>502 Bad Gateway</html>", Kind::Unparsable},
        {"{'a':", Kind::Unparsable},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the streamed text tells which reply
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(ReplyReader::Read(c.text).kind, c.kind) << c.text;
}

// Neither text is ever closed, so Unparsable is the right answer at any depth. What the test adds
// is that Read has to return at all, for 100000 nested objects and for 200000 nested lists.
TEST(ReplyReader, RefusesNestingDeepEnoughToExhaustTheStack) {
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "{\"a\":";
    EXPECT_EQ(ReplyReader::Read(deep).kind, Kind::Unparsable);
    std::string brackets(200000, '[');
    EXPECT_EQ(ReplyReader::Read(brackets).kind, Kind::Unparsable);
}

TEST(ReplyReader, ReadsAHugePageWhole) {
    std::string page = "{";
    for (int i = 1; i <= 20000; ++i) {
        // A comma goes before each entry but the first, because JSON allows none after the last.
        if (i > 1) page += ",";
        page += "\"" + std::to_string(i) + "\":{\"rank\":\"" + std::to_string(i) + "\",\"user_name\":\"P\"}";
    }
    page += "}";
    const Reply reply = ReplyReader::Read(page);
    ASSERT_EQ(reply.kind, Kind::Object);
    // The keys "1" to "20000" are all different, so no entry replaces another and the size equals
    // the number written.
    EXPECT_EQ(reply.document.size(), 20000u);
}

// Strings come back as they are, and numbers and booleans as their text. Objects, lists, null and
// a missing key give "", as does a record that is not an object.
TEST(ReplyReader, FieldsShowWhatTheReplyGaveAndNothingForWrongShapes) {
    const auto record = engine::Json::parse(
        R"({"rank":"3","days":12,"user_name":"Mara","flag":true,"nested":{"a":1},"list":[1],"none":null})");
    EXPECT_EQ(ReplyReader::Field(record, "rank"), "3");
    EXPECT_EQ(ReplyReader::Field(record, "days"), "12");
    EXPECT_EQ(ReplyReader::Field(record, "user_name"), "Mara");
    EXPECT_EQ(ReplyReader::Field(record, "flag"), "true");
    EXPECT_EQ(ReplyReader::Field(record, "nested"), "");
    EXPECT_EQ(ReplyReader::Field(record, "list"), "");
    EXPECT_EQ(ReplyReader::Field(record, "none"), "");
    EXPECT_EQ(ReplyReader::Field(record, "missing"), "");
    EXPECT_EQ(ReplyReader::Field(engine::Json(5), "rank"), "");
    EXPECT_EQ(ReplyReader::Field(engine::Json("text"), "rank"), "");
}

struct DaysCase {
    const char* reply;
    std::optional<int> days;
};

// Text and number forms are both read, negatives included, but nothing is trimmed, rounded or
// wrapped: "12 " and 2.5 give no value, and neither does 99999999999, which is beyond the
// 2147483647 a 32-bit int can hold.
TEST(ReplyReader, UserDaysOnlyFromAWholeNumber) {
    const DaysCase cases[] = {
        {R"({"user":{"days":"12"}})", 12},
        {R"({"user":{"days":"0"}})", 0},
        {R"({"user":{"days":7}})", 7},
        {R"({"user":{"days":"-3"}})", -3},
        {R"({"user":{"rank":"1"}})", std::nullopt},
        {R"({"user":{"days":""}})", std::nullopt},
        {R"({"user":{"days":"12 "}})", std::nullopt},
        {R"({"user":{"days":"1e3"}})", std::nullopt},
        {R"({"user":{"days":"twelve"}})", std::nullopt},
        {R"({"user":{"days":"99999999999999999999"}})", std::nullopt},
        {R"({"user":{"days":99999999999}})", std::nullopt},
        {R"({"user":{"days":-99999999999}})", std::nullopt},
        {R"({"user":{"days":2.5}})", std::nullopt},
        {R"({"user":{"days":null}})", std::nullopt},
        {R"({"user":{"days":["12"]}})", std::nullopt},
        {R"({"user":"12"})", std::nullopt},
        {R"({"user":null})", std::nullopt},
        {R"({"player":{"days":"12"}})", std::nullopt},
    };
    // Compares optionals, so a reply without usable days cannot pass for one that says 0.
    for (const auto& c : cases)
        EXPECT_EQ(ReplyReader::UserDays(engine::Json::parse(c.reply)), c.days) << c.reply;
}

} // namespace
} // namespace talom::game
