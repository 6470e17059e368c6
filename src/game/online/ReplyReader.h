#pragma once
// Reads what the leaderboard service (or the web client's own error objects) answered.
#include "engine/platform/Json.h"

#include <optional>
#include <string>

namespace talom::game {

// One reply, sorted into what the leaderboard screens tell apart.
struct Reply {
    enum class Kind {
        Unparsable, // not JSON at all (a truncated body, an unescaped error message)
        NotObject,  // JSON, but a list, a number, a string or true/false
        Empty,      // an empty body, null, or an object without properties
        Error,      // an object whose only property is "_error_"
        Object      // an object of records (a page, or {"user": record})
    };
    Kind kind = Kind::Unparsable;
    // The parsed object for Error and Object; null otherwise.
    engine::Json document;
};

class ReplyReader {
  public:
    // Parses a reply, accepting single-quoted names and strings. Never throws.
    static Reply Read(const std::string& text);
    // A record's value under `key` as the player sees it: strings as they come, numbers and
    // true/false written out, anything else (or a record that is no object) empty.
    static std::string Field(const engine::Json& record, const std::string& key);
    // The days of {"user": {"days": ...}}: a decimal integer as text (or a whole JSON number).
    // Nothing when "user" or its "days" is missing, not a whole number or out of range.
    static std::optional<int> UserDays(const engine::Json& document);
    // Parses the whole of `text` as a decimal integer (an optional minus, then digits).
    static std::optional<int> ParseDecimal(const std::string& text);
};

} // namespace talom::game
