/*
 * Sorts the service's reply text into a kind and, for an object, its document, and reads single
 * values out of such documents. Blank text, null and an empty object all count as Empty. The field
 * readers answer an unexpected shape with an empty string or nullopt, so callers need no checks of
 * their own.
 */
#include "game/online/ReplyReader.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace talom::game {

namespace {

bool IsBlank(const std::string& text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

} // namespace

Reply ReplyReader::Read(const std::string& text) {
    Reply reply;
    if (IsBlank(text)) {
        reply.kind = Reply::Kind::Empty;
        return reply;
    }
    std::optional<engine::Json> parsed;
    // A parser that throws and one that gives nothing end alike: the reply goes back with its
    // default kind and no document.
    try {
        parsed = engine::JsonReader::ParseLenient(text);
    } catch (const std::exception&) {
        parsed.reset();
    }
    if (!parsed) return reply;
    if (parsed->is_null()) {
        reply.kind = Reply::Kind::Empty;
        return reply;
    }
    if (!parsed->is_object()) {
        reply.kind = Reply::Kind::NotObject;
        return reply;
    }
    if (parsed->empty()) {
        reply.kind = Reply::Kind::Empty;
        return reply;
    }
    // "_error_" makes an Error only when it is the sole field; with others beside it the reply is
    // an ordinary Object.
    reply.kind =
        parsed->size() == 1 && parsed->contains("_error_") ? Reply::Kind::Error : Reply::Kind::Object;
    reply.document = std::move(*parsed);
    return reply;
}

std::string ReplyReader::Field(const engine::Json& record, const std::string& key) {
    if (!record.is_object()) return "";
    auto it = record.find(key);
    if (it == record.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    // The number 12 gives "12" and true gives "true"; null, arrays and objects give "".
    if (it->is_number() || it->is_boolean()) return it->dump();
    return "";
}

std::optional<int> ReplyReader::UserDays(const engine::Json& document) {
    if (!document.is_object()) return std::nullopt;
    auto user = document.find("user");
    if (user == document.end() || !user->is_object()) return std::nullopt;
    auto days = user->find("days");
    if (days == user->end()) return std::nullopt;
    if (days->is_string()) return ParseDecimal(days->get<std::string>());
    if (days->is_number_integer()) {
        // Large unsigned values are compared unsigned, before any cast could turn them negative.
        // 2147483648 is one too many for an int and gives nullopt.
        if (days->is_number_unsigned()) {
            auto v = days->get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
            return static_cast<int>(v);
        }
        auto v = days->get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(v);
    }
    return std::nullopt;
}

std::optional<int> ReplyReader::ParseDecimal(const std::string& text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // The number has to fill the whole text: "12" gives 12, while "12a", " 12" and "+12" give
    // nullopt, as does a value outside int's range.
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

} // namespace talom::game
