// Feeds arbitrary bytes to the leaderboard's request parsing, as a GET query and as an
// upload form, and checks that whatever it accepts is within the service's limits.
#include "server/core/Daily.h"
#include "server/core/RequestParser.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using talom::server::QueryRequest;
using talom::server::RequestParser;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckText(const std::string& text, std::size_t maxChars) {
    Require(RequestParser::IsValidUtf8(text));
    Require(RequestParser::CountChars(text) <= maxChars);
    for (unsigned char c : text)
        Require(c >= 0x20 && c != 0x7f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    QueryRequest query = RequestParser::ParseQuery(text);
    Require(query.page >= 1);
    if (query.kind == QueryRequest::Kind::User) CheckText(query.userId, RequestParser::MAX_ID_CHARS);
    Require((query.kind == QueryRequest::Kind::Invalid) == !query.error.empty());
    if (query.kind == QueryRequest::Kind::Replay) Require(RequestParser::IsHandle(query.handle));

    // Base64 either reads back to the very text, or is refused.
    if (auto bytes = RequestParser::DecodeBase64(text)) {
        Require(RequestParser::EncodeBase64(*bytes) == text);
        Require(bytes->size() == RequestParser::Base64Size(text));
    }

    auto upload = RequestParser::ParseUpload(text);
    Require(upload.upload.has_value() == upload.error.empty());
    if (upload.upload) {
        const auto& u = *upload.upload;
        Require(!u.userId.empty());
        CheckText(u.userId, RequestParser::MAX_ID_CHARS);
        CheckText(u.userName, RequestParser::MAX_NAME_CHARS);
        CheckText(u.deviceModel, RequestParser::MAX_NAME_CHARS);
        CheckText(u.mapName, RequestParser::MAX_NAME_CHARS);
        CheckText(u.levelName, RequestParser::MAX_NAME_CHARS);
        Require(u.days >= RequestParser::MIN_DAYS && u.days <= RequestParser::MAX_DAYS);
        Require(u.zombiesKilled >= 0 && u.zombiesKilled <= RequestParser::MAX_ZOMBIES);
        // A replay kept is well-formed base64 within its cap.
        if (!u.replay.empty()) {
            auto bytes = RequestParser::DecodeBase64(u.replay);
            Require(bytes.has_value());
            Require(bytes->size() <= RequestParser::MAX_REPLAY_BYTES);
        }
    }

    // The daily challenge's queries and upload fields, on a fixed day (2026-12-25).
    using talom::server::Daily;
    constexpr std::int64_t CHRISTMAS = 1798156800 + 3600;
    if (auto daily = Daily::ParseQuery(text, CHRISTMAS)) {
        Require(daily->page >= 1);
        Require((daily->kind == talom::server::DailyQuery::Kind::Invalid) == !daily->error.empty());
        if (daily->kind == talom::server::DailyQuery::Kind::Board) Require(Daily::IsDate(daily->date));
    }
    const auto fields = Daily::ParseFields(text, CHRISTMAS);
    if (!fields.error.empty()) Require(fields.date.empty());
    if (!fields.date.empty()) {
        Require(fields.date == "2026-12-25" || fields.date == "2026-12-24");
        Require(!fields.replay.empty() && fields.replay.size() <= RequestParser::MAX_REPLAY_BYTES);
    }
    return 0;
}
