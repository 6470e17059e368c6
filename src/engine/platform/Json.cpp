#include "engine/platform/Json.h"

namespace talom::engine {

namespace {

void SetError(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

// Steps over a double-quoted string starting at `i` (on the opening quote), copying it to
// `out` when given. Returns false when the text ends inside the string.
bool SkipDoubleQuoted(const std::string& text, std::size_t& i, std::string* out) {
    const std::size_t start = i++;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\\') {
            i += 2;
            continue;
        }
        ++i;
        if (c == '"') {
            if (out != nullptr) out->append(text, start, i - start);
            return true;
        }
    }
    return false;
}

// Rewrites a single-quoted string starting at `i` as a double-quoted one: \' becomes a
// plain quote, a double quote inside is escaped, every other escape is kept for the
// strict parser to judge. Returns false when the text ends inside the string.
bool ConvertSingleQuoted(const std::string& text, std::size_t& i, std::string& out) {
    out += '"';
    ++i;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\'') {
            ++i;
            out += '"';
            return true;
        }
        if (c == '\\') {
            if (i + 1 >= text.size()) return false;
            const char next = text[i + 1];
            if (next == '\'') {
                out += '\'';
            } else {
                out += '\\';
                out += next;
            }
            i += 2;
            continue;
        }
        if (c == '"') {
            out += "\\\"";
        } else {
            out += c;
        }
        ++i;
    }
    return false;
}

// Tracks nesting outside strings; false (and the error set) when it goes past the limit.
bool Nest(char c, int& depth, std::size_t at, std::string* error) {
    if (c == '{' || c == '[') {
        if (++depth > JsonReader::MAX_DEPTH) {
            SetError(error, "nesting deeper than " + std::to_string(JsonReader::MAX_DEPTH) + " at byte " +
                                std::to_string(at));
            return false;
        }
    } else if ((c == '}' || c == ']') && depth > 0) {
        --depth;
    }
    return true;
}

// Checks strict JSON text for nesting beyond the limit without building anything.
bool DepthWithinLimit(const std::string& text, std::string* error) {
    int depth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            if (!SkipDoubleQuoted(text, i, nullptr)) return true; // the parser reports it
            continue;
        }
        if (!Nest(c, depth, i, error)) return false;
        ++i;
    }
    return true;
}

// Turns single-quoted names and strings into standard JSON; nothing on a truncated string
// or nesting beyond the limit.
std::optional<std::string> ToStandardJson(const std::string& text, std::string* error) {
    std::string out;
    out.reserve(text.size() + 16);
    int depth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const std::size_t start = i;
            const bool closed =
                c == '"' ? SkipDoubleQuoted(text, i, &out) : ConvertSingleQuoted(text, i, out);
            if (!closed) {
                SetError(error, "unterminated string starting at byte " + std::to_string(start));
                return std::nullopt;
            }
            continue;
        }
        if (!Nest(c, depth, i, error)) return std::nullopt;
        out += c;
        ++i;
    }
    return out;
}

std::optional<Json> ParseStandard(const std::string& text, std::string* error) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        SetError(error, e.what());
        return std::nullopt;
    }
}

} // namespace

std::optional<Json> JsonReader::Parse(const std::string& text, std::string* error) {
    if (!DepthWithinLimit(text, error)) return std::nullopt;
    return ParseStandard(text, error);
}

std::optional<Json> JsonReader::ParseLenient(const std::string& text, std::string* error) {
    const auto standard = ToStandardJson(text, error);
    if (!standard) return std::nullopt;
    return ParseStandard(*standard, error);
}

} // namespace talom::engine
