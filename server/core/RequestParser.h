#pragma once
// Reads what the game sends: the query of a GET and the URL-encoded form of an upload.
// Pure functions of their text, so the fuzzer can drive them directly.
#include "server/core/Record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talom::server {

// Name and value pairs of a query string or form, decoded, in the order sent.
using Params = std::vector<std::pair<std::string, std::string>>;

// What a GET of the endpoint asks for.
struct QueryRequest {
    enum class Kind { Page, User, Replay, Invalid };
    Kind kind = Kind::Invalid;
    int page = 1;
    // Page: verified runs only ("&verified=1").
    bool verifiedOnly = false;
    std::string userId;
    // Replay: the row's public handle (16 hex digits).
    std::string handle;
    // The "daily" value as sent, not read here; empty for none.
    std::string daily;
    // Why the query was refused (Invalid only); safe to show to the caller.
    std::string error;
};

// A checked upload, or why it was refused.
struct UploadRequest {
    std::optional<Upload> upload;
    std::string error;
};

class RequestParser {
  public:
    // Longest names, device models, map and location names, in characters.
    static constexpr std::size_t MAX_NAME_CHARS = 64;
    // Longest player identifier, in characters.
    static constexpr std::size_t MAX_ID_CHARS = 160;
    static constexpr std::int64_t MIN_DAYS = 1;
    static constexpr std::int64_t MAX_DAYS = 100000;
    static constexpr std::int64_t MAX_ZOMBIES = 10000000;
    // Largest replay an upload may carry, in bytes once decoded.
    static constexpr std::size_t MAX_REPLAY_BYTES = 256u << 10;

    // Splits "a=1&b=2" and undoes the URL encoding ('+' and %XX). Nothing, with `error`
    // set, for a broken escape or a name sent twice.
    static std::optional<Params> DecodeForm(std::string_view text, std::string* error);
    // The page asked for: a decimal number of 1 or more, anything else is page 1.
    static int ParsePage(std::string_view value);
    // Reads the query string of a GET (the text after '?').
    static QueryRequest ParseQuery(std::string_view query);
    // Reads and checks an upload form body.
    static UploadRequest ParseUpload(std::string_view body);
    // Checks a player identifier; empty when it is acceptable, else why not.
    static std::string CheckUserId(const std::string& userId);
    // True for well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
    static bool IsValidUtf8(std::string_view text);
    // Number of characters of well-formed UTF-8 text.
    static std::size_t CountChars(std::string_view text);
    // Standard base64 (RFC 4648: "A-Za-z0-9+/", "=" padding only at the end, length a
    // multiple of 4, nothing else); nothing for any other text.
    static std::optional<std::string> DecodeBase64(std::string_view text);
    static std::string EncodeBase64(std::string_view bytes);
    // The number of bytes well-formed base64 text decodes to.
    static std::size_t Base64Size(std::string_view text);
    // True for a public handle: 16 lower-case hex digits.
    static bool IsHandle(std::string_view text);

  private:
    static std::optional<std::string> DecodeComponent(std::string_view text);
    static std::string CheckText(const std::string& name, const std::string& value, std::size_t maxChars);
    static std::string CheckReplay(const std::string& replay);
    static std::optional<std::int64_t> ParseCount(std::string_view text, std::int64_t low, std::int64_t high);
    static const std::string* Find(const Params& params, std::string_view name);
};

} // namespace talom::server
