/*
 * Checks the two ways of reading JSON: Parse takes strict JSON only, while ParseLenient also takes
 * single-quoted strings. Both return a value that tests false on failure and write the reason into
 * an error string. The tests compare the compact dump of the result with expected text, then feed
 * both readers broken, very deep and very large input, which has to end in an error and not a
 * crash.
 */
#include "engine/platform/Json.h"

#include <gtest/gtest.h>

#include <string>

using talom::engine::Json;
using talom::engine::JsonReader;

TEST(Json, StrictParseKeepsKeyOrderAndReportsErrors) {
    std::string error;
    const auto doc = JsonReader::Parse(R"({"id":"a","name":"b","hp":20,"deck":["WM-08:2"]})", &error);
    ASSERT_TRUE(doc) << error;
    std::string keys;
    // The keys are not in alphabetical order, so a document type that sorts them would fail here.
    for (const auto& [key, value] : doc->items())
        keys += key + ",";
    EXPECT_EQ(keys, "id,name,hp,deck,");
    EXPECT_EQ(doc->dump(), R"({"id":"a","name":"b","hp":20,"deck":["WM-08:2"]})");

    EXPECT_FALSE(JsonReader::Parse("{'a':1}", &error));
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;
    EXPECT_FALSE(JsonReader::Parse("", &error));
    EXPECT_FALSE(JsonReader::Parse("{\"a\":1} trailing", &error));
    EXPECT_FALSE(JsonReader::Parse("{\"a\":}")); // no error slot given
}

TEST(Json, LenientParseAcceptsTheClientsErrorObjects) {
    std::string error;
    const auto doc = JsonReader::ParseLenient("{'_error_':'Cannot connect to destination host'}", &error);
    ASSERT_TRUE(doc) << error;
    ASSERT_TRUE(doc->is_object());
    EXPECT_EQ(doc->size(), 1u);
    EXPECT_EQ(doc->at("_error_"), "Cannot connect to destination host");
}

struct LenientCase {
    const char* text;
    const char* expectedDump;
};

TEST(Json, LenientParseConvertsSingleQuotes) {
    const LenientCase cases[] = {
        {R"({'a':'it\'s'})", R"({"a":"it's"})"},
        {R"({'a':'say "hi"'})", R"({"a":"say \"hi\""})"},
        {R"({"a":'x',"b":"it's"})", R"({"a":"x","b":"it's"})"},
        {R"(['\n\u00e9', '\\'])", R"(["\né","\\"])"},
        {R"({'a':"\"'\""})", R"({"a":"\"'\""})"},
        {"{'zoë':'日本'}", "{\"zoë\":\"日本\"}"},
        {"  {'n': [1, 2.5, true, null, {}]}  ", R"({"n":[1,2.5,true,null,{}]})"},
        {"null", "null"},
        {"''", R"("")"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto doc = JsonReader::ParseLenient(c.text, &error);
        ASSERT_TRUE(doc) << c.text << ": " << error;
        EXPECT_EQ(doc->dump(), c.expectedDump) << c.text;
    }
}

TEST(Json, LenientParseRefusesBrokenText) {
    const char* cases[] = {
        "",
        "{'a':'unterminated",
        "{'a':'ends in escape\\",
        "{'_error_':'it's broken'}", // an unescaped quote in a message
        "{'a':1",
        "{'a' 1}",
        "{'a':'bad \\x escape'}",
        "{'a':'raw\nnewline'}",
        "{'a':'\xff\xfe'}", // not UTF-8
        "{\"a\":\"unterminated",
        "'a'b",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(JsonReader::ParseLenient(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(Json, DeepNestingIsRefusedByBothReaders) {
    // A depth of 2 gives [[]], so the text is balanced and its depth is the only thing that can be
    // wrong with it.
    const auto nested = [](int depth, char open, char close) {
        return std::string(static_cast<std::size_t>(depth), open) +
               std::string(static_cast<std::size_t>(depth), close);
    };
    std::string error;
    EXPECT_TRUE(JsonReader::Parse(nested(JsonReader::MAX_DEPTH, '[', ']'), &error)) << error;
    EXPECT_TRUE(JsonReader::ParseLenient(nested(JsonReader::MAX_DEPTH, '[', ']'), &error)) << error;

    // Tries one level too many, then huge inputs that could exhaust the stack of a recursive
    // parser. The last two are also malformed, yet the error must name the nesting, so the depth
    // has to be reported ahead of the syntax error.
    for (const auto& text : {nested(JsonReader::MAX_DEPTH + 1, '[', ']'), std::string(1000000, '['),
                             std::string(500000, '{') + "'a':" + std::string(500000, '}')}) {
        error.clear();
        EXPECT_FALSE(JsonReader::Parse(text, &error));
        EXPECT_NE(error.find("nesting"), std::string::npos) << error.substr(0, 200);
        error.clear();
        EXPECT_FALSE(JsonReader::ParseLenient(text, &error));
        EXPECT_NE(error.find("nesting"), std::string::npos) << error.substr(0, 200);
    }
    // Brackets inside strings are text, not nesting.
    const std::string inString = "{'a':'" + std::string(10000, '[') + "'}";
    ASSERT_TRUE(JsonReader::ParseLenient(inString, &error)) << error;
    EXPECT_EQ(
        JsonReader::Parse(R"({"a":")" + std::string(10000, '{') + R"("})")->at("a").get<std::string>().size(),
        10000u);
}

TEST(Json, HugeAndTruncatedInputFailsCleanly) {
    std::string big = "{'list':[";
    for (int i = 0; i < 200000; ++i)
        big += "'card" + std::to_string(i) + "',";
    // The closing entry takes no comma, so the list ends properly and holds 200,000 cards plus
    // one.
    big += "'end']}";
    std::string error;
    const auto doc = JsonReader::ParseLenient(big, &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->at("list").size(), 200001u);
    // Every cut of a small document either parses or fails with an error; nothing crashes.
    const std::string small = R"({'a':[1,{'b':'c\'d'}],"e":"f"})";
    // Runs from the empty text to one byte short of the whole. The outer brace closes only with
    // the last byte, so each of these cuts must fail.
    for (std::size_t cut = 0; cut < small.size(); ++cut) {
        error.clear();
        EXPECT_FALSE(JsonReader::ParseLenient(small.substr(0, cut), &error)) << cut;
        EXPECT_FALSE(error.empty()) << cut;
    }
}
