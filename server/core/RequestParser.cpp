/*
 * Turns query strings and form bodies into typed requests, or into an error sentence for the first
 * rule broken. ParseQuery and ParseUpload both split and unescape their input with DecodeForm,
 * look fields up with Find and then check the decoded values, so an escaped byte cannot slip past
 * a check. Text must be valid UTF-8 before its characters are counted, and a replay must decode as
 * base64 before its size is worked out. The functions keep no state between calls.
 */
#include "server/core/RequestParser.h"

#include <algorithm>
#include <charconv>

namespace talom::server {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Looks for bytes below 0x20 and for 0x7f. The bytes of multi-byte UTF-8 characters are 0x80 or
// higher, so they pass.
bool HasControlChars(std::string_view text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) return true;
    }
    return false;
}

} // namespace

// Undoes form encoding: "%41+b" becomes "A b". The result may hold any byte, even zero or broken
// UTF-8, so callers check it afterwards.
std::optional<std::string> RequestParser::DecodeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both hex digits must lie inside the text: "%4" at the end is refused, not read past.
            if (i + 2 >= text.size()) return std::nullopt;
            int high = HexValue(text[i + 1]);
            int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Gives no fields, rather than a failure, for empty text. `error` may be null.
std::optional<Params> RequestParser::DecodeForm(std::string_view text, std::string* error) {
    Params params;
    std::size_t start = 0;
    // `start` may equal the size, as after the "&" of "a=1&"; that last pair is empty and skipped.
    // The step past the final pair then ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view pair = text.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        // Only the first "=" splits, so "a=b=c" gives the value "b=c". Without any "=", the whole
        // pair is the name and the value is empty.
        std::size_t eq = pair.find('=');
        std::string_view rawName = pair.substr(0, eq);
        std::string_view rawValue = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
        auto name = DecodeComponent(rawName);
        auto value = DecodeComponent(rawValue);
        if (!name || !value) {
            if (error) *error = "malformed URL encoding";
            return std::nullopt;
        }
        // Names are compared after decoding, so "a" and "%61" count as the same field.
        if (Find(params, *name)) {
            if (error) *error = "a field was sent twice";
            return std::nullopt;
        }
        params.emplace_back(std::move(*name), std::move(*value));
    }
    return params;
}

// The pointer leads into `params` and holds only while that list lives and is not changed. Null
// means the field was not sent, which differs from an empty value.
const std::string* RequestParser::Find(const Params& params, std::string_view name) {
    for (const auto& [key, value] : params) {
        if (key == name) return &value;
    }
    return nullptr;
}

// Falls back to page 1 instead of failing on bad input. At most 16 digits always fit in 64 bits,
// and the upper limit below keeps the result within an int.
int RequestParser::ParsePage(std::string_view value) {
    if (value.empty() || value.size() > 16) return 1;
    for (char c : value) {
        if (c < '0' || c > '9') return 1;
    }
    std::int64_t page = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), page);
    if (ec != std::errc() || end != value.data() + value.size()) return 1;
    if (page < 1 || page > 1000000000) return 1;
    return static_cast<int>(page);
}

// When several fields are sent, `user_id` wins over `replay`, and `replay` over `leaderboard`. A
// bad `user_id` ends in an error and does not fall through to the others.
QueryRequest RequestParser::ParseQuery(std::string_view query) {
    QueryRequest request;
    std::string error;
    auto params = DecodeForm(query, &error);
    if (!params) {
        request.error = error;
        return request;
    }
    if (const std::string* userId = Find(*params, "user_id")) {
        request.error = CheckUserId(*userId);
        if (request.error.empty()) {
            request.kind = QueryRequest::Kind::User;
            request.userId = *userId;
        }
        return request;
    }
    // Kept as sent, for both replay and leaderboard requests; a request with `user_id` has
    // returned before this.
    if (const std::string* daily = Find(*params, "daily")) request.daily = *daily;
    if (const std::string* handle = Find(*params, "replay")) {
        if (!IsHandle(*handle)) {
            request.error = "replay must be a player's handle";
            return request;
        }
        request.kind = QueryRequest::Kind::Replay;
        request.handle = *handle;
        return request;
    }
    if (const std::string* page = Find(*params, "leaderboard")) {
        request.kind = QueryRequest::Kind::Page;
        request.page = ParsePage(*page);
        const std::string* verified = Find(*params, "verified");
        // Only the exact value "1" asks for the verified board; "true" or an empty value does not.
        request.verifiedOnly = verified && *verified == "1";
        return request;
    }
    request.error = "expected leaderboard, user_id or replay";
    return request;
}

// Returns an empty string when the identifier passes. The UTF-8 check comes before the count
// because CountChars gives a true count only for valid text.
std::string RequestParser::CheckUserId(const std::string& userId) {
    if (userId.empty()) return "user_id is empty";
    if (!IsValidUtf8(userId)) return "user_id is not valid UTF-8";
    if (HasControlChars(userId)) return "user_id holds control characters";
    if (CountChars(userId) > MAX_ID_CHARS) return "user_id is too long";
    return {};
}

// Unlike CheckUserId, this lets an empty value through. `name` serves only to begin the error
// sentence.
std::string RequestParser::CheckText(const std::string& name, const std::string& value,
                                     std::size_t maxChars) {
    if (!IsValidUtf8(value)) return name + " is not valid UTF-8";
    if (HasControlChars(value)) return name + " holds control characters";
    if (CountChars(value) > maxChars) return name + " is too long";
    return {};
}

// Takes plain digits only, so a sign, a space or a decimal point is refused. A number outside
// `low` to `high` gives no value; it is not moved to the nearest bound.
std::optional<std::int64_t> RequestParser::ParseCount(std::string_view text, std::int64_t low,
                                                      std::int64_t high) {
    if (text.empty() || text.size() > 16) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Fills `request.upload` only at the very end, so a request with an error carries no half-read
// upload.
UploadRequest RequestParser::ParseUpload(std::string_view body) {
    UploadRequest request;
    auto params = DecodeForm(body, &request.error);
    if (!params) return request;
    static const char* const required[] = {"user_id",    "user_name", "device_model",  "map_name",
                                           "level_name", "days",      "zombies_killed"};
    // Find's results are dereferenced below without a null check, which holds only for names in
    // this list. A new required field must be added here too.
    for (const char* name : required) {
        if (!Find(*params, name)) {
            request.error = std::string(name) + " is missing";
            return request;
        }
    }
    Upload upload;
    upload.userId = *Find(*params, "user_id");
    upload.userName = *Find(*params, "user_name");
    upload.deviceModel = *Find(*params, "device_model");
    upload.mapName = *Find(*params, "map_name");
    upload.levelName = *Find(*params, "level_name");
    request.error = CheckUserId(upload.userId);
    // Each check runs only while no error is set, so the first failure is the one reported.
    if (request.error.empty()) request.error = CheckText("user_name", upload.userName, MAX_NAME_CHARS);
    if (request.error.empty()) request.error = CheckText("device_model", upload.deviceModel, MAX_NAME_CHARS);
    if (request.error.empty()) request.error = CheckText("map_name", upload.mapName, MAX_NAME_CHARS);
    if (request.error.empty()) request.error = CheckText("level_name", upload.levelName, MAX_NAME_CHARS);
    if (!request.error.empty()) return request;
    auto days = ParseCount(*Find(*params, "days"), MIN_DAYS, MAX_DAYS);
    if (!days) {
        // The bounds are written out in this sentence, so a change to MIN_DAYS or MAX_DAYS needs a
        // change here. The same goes for MAX_ZOMBIES below.
        request.error = "days must be a whole number from 1 to 100000";
        return request;
    }
    auto zombies = ParseCount(*Find(*params, "zombies_killed"), 0, MAX_ZOMBIES);
    if (!zombies) {
        request.error = "zombies_killed must be a whole number from 0 to 10000000";
        return request;
    }
    upload.days = *days;
    upload.zombiesKilled = *zombies;
    if (const std::string* replay = Find(*params, "replay")) {
        request.error = CheckReplay(*replay);
        if (!request.error.empty()) return request;
        // The base64 text itself is stored; the decoding in CheckReplay serves only as a check.
        upload.replay = *replay;
    }
    // Passed on without any check of its form or length, so whoever reads it must validate it.
    if (const std::string* daily = Find(*params, "daily")) upload.daily = *daily;
    request.upload = std::move(upload);
    return request;
}

std::string RequestParser::CheckReplay(const std::string& replay) {
    // An empty field is a peer that had no replay to send: the run goes unverified.
    if (replay.empty()) return {};
    if (replay.size() % 4 != 0 || !DecodeBase64(replay)) return "replay is not base64";
    // Measures the decoded bytes, not the text. It comes after the decoding check because
    // Base64Size counts padding without looking at the other characters.
    if (Base64Size(replay) > MAX_REPLAY_BYTES) return "replay is larger than 262144 bytes";
    return {};
}

namespace {

// Gives -1 for "=" as well, so DecodeBase64 must handle padding before it asks here.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

// Packs up to three bytes into 24 bits and writes them as four characters of 6 bits each. "Ma"
// gives "TWE=": a missing byte leaves zero bits and becomes "=".
std::string RequestParser::EncodeBase64(std::string_view bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        // Without the unsigned cast, a byte of 0x80 or more could turn negative where char is
        // signed and set bits outside its place.
        std::uint32_t v = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
        if (n > 1) v |= std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (n > 2) v |= std::uint32_t(static_cast<unsigned char>(bytes[i + 2]));
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += n > 1 ? alphabet[v >> 6 & 63] : '=';
        out += n > 2 ? alphabet[v & 63] : '=';
    }
    return out;
}

// Works out the decoded size from length and padding alone: 8 characters ending in one "=" hold 5
// bytes. A length that is not a multiple of 4 gives 0, the same as empty text.
std::size_t RequestParser::Base64Size(std::string_view text) {
    if (text.size() % 4 != 0) return 0;
    std::size_t pad = 0;
    if (!text.empty() && text.back() == '=') ++pad;
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++pad;
    return text.size() / 4 * 3 - pad;
}

// Decodes strictly: line breaks, spaces and missing padding all make it fail. Empty text decodes
// to an empty string, not to a failure.
std::optional<std::string> RequestParser::DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            // Padding counts only as the third or fourth character of the last group. Anywhere
            // else "=" reaches Base64Value and is refused.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            // Padding only at the very end, and nothing after it.
            if (pad > 0) return std::nullopt;
            v[k] = Base64Value(c);
            if (v[k] < 0) return std::nullopt;
        }
        const std::uint32_t bits = std::uint32_t(v[0]) << 18 | std::uint32_t(v[1]) << 12 |
                                   std::uint32_t(v[2]) << 6 | std::uint32_t(v[3]);
        // The bits the padding leaves over must be zero: one text for each byte string.
        if (pad == 1 && (bits & 0xff) != 0) return std::nullopt;
        // With one "=" the low 8 bits carry no data, with two the low 16. "TWE=" leaves zeros
        // there, while "TWF=" leaves 0x40 and is refused, though both would give "Ma".
        if (pad == 2 && (bits & 0xffff) != 0) return std::nullopt;
        out.push_back(static_cast<char>(bits >> 16));
        if (pad < 2) out.push_back(static_cast<char>(bits >> 8 & 0xff));
        if (pad < 1) out.push_back(static_cast<char>(bits & 0xff));
    }
    return out;
}

// Exactly 16 hex digits in lower case; capitals are refused rather than converted.
bool RequestParser::IsHandle(std::string_view text) {
    if (text.size() != 16) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Decodes each character to its code point and refuses what the standard forbids. The bytes E2 82
// AC give 0x20AC, which passes.
bool RequestParser::IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t point = 0;
        // Starts at 0xc2 because 0xc0 and 0xc1 could only begin an overlong form of a character
        // below 0x80.
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
            point = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            point = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            point = c & 0x07;
        } else {
            return false;
        }
        // A character cut off by the end of the text is refused before its missing bytes are read.
        if (i + length > n) return false;
        for (std::size_t k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            point = (point << 6) | (next & 0x3f);
        }
        // Three bytes must not spell a point that fits in fewer, nor a UTF-16 surrogate. The next
        // line sets the matching limits for four bytes.
        if (length == 3 && (point < 0x800 || (point >= 0xd800 && point <= 0xdfff))) return false;
        if (length == 4 && (point < 0x10000 || point > 0x10ffff)) return false;
        i += length;
    }
    return true;
}

// Counts code points by skipping continuation bytes, so a two-byte letter such as é counts once. A
// letter followed by a separate combining accent counts as two.
std::size_t RequestParser::CountChars(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        if ((c & 0xc0) != 0x80) ++count;
    }
    return count;
}

} // namespace talom::server
