#pragma once
// JSON for the game: nlohmann's ordered_json, and a lenient reader for replies.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace talom::engine {

using Json = nlohmann::ordered_json;

class JsonReader {
  public:
    // Deeper nesting than this is refused with an error (hostile replies must not
    // exhaust the stack of whatever walks the document later).
    static constexpr int MAX_DEPTH = 256;

    // Parses strict JSON; nothing (and `error` filled) when it does not parse.
    static std::optional<Json> Parse(const std::string& text, std::string* error = nullptr);
    // Parses JSON that may also use single-quoted names and strings, as the web
    // client's own error objects do ("{'_error_':'...'}"). Nothing when it does not parse.
    static std::optional<Json> ParseLenient(const std::string& text, std::string* error = nullptr);
};

} // namespace talom::engine
