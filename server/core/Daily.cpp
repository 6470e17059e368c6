/*
 * Names each UTC day, derives its seed, and turns daily-challenge requests and board rows into
 * values and JSON. These are static functions without state of their own: the clock and the salt
 * come in as arguments. DateOf and SeedFor are the base for the rest: SeedJson sends out the seed
 * that CheckVerifierLine later expects of a replay, so both must derive it in the same way.
 * ParseQuery and ParseFields report refused input through an error text in their result.
 */
#include "server/core/Daily.h"

#include "server/core/Leaderboard.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <ctime>

namespace talom::server {

namespace {

using Json = nlohmann::ordered_json;

// Gives -1 at the first character that is not a digit; IsDate's lower bounds then refuse it. The
// caller must know that the text reaches `from + count`.
int Digits(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

std::string Daily::DateOf(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

bool Daily::IsDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    if (year < 2000 || month < 1 || month > 12 || day < 1) return false;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2024 is a leap year and 2100 is not, so "2024-02-29" passes with a length of 28 + 1 and
    // "2100-02-29" fails.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int length = lengths[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= length;
}

std::uint64_t Daily::SeedFor(const std::string& date, const std::string& salt) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), salt.data(), static_cast<int>(salt.size()),
         reinterpret_cast<const unsigned char*>(date.data()), date.size(), mac, &length);
    std::uint64_t seed = 0;
    // The first byte ends up highest: a MAC starting 01 02 gives a seed starting 0x0102, on
    // machines of either byte order.
    for (int i = 0; i < 8; ++i)
        seed = (seed << 8) | mac[i];
    return seed;
}

std::string Daily::SeedJson(std::int64_t nowSeconds, const std::string& salt) {
    std::string date = DateOf(nowSeconds);
    // The seed goes as a decimal string because many JSON readers hold numbers as doubles, exact
    // only up to 2^53.
    return "{\"date\":\"" + date + "\",\"seed\":\"" + std::to_string(SeedFor(date, salt)) + "\"}";
}

std::string Daily::PageJson(const std::vector<DailyRow>& rows) {
    // The keys are ranks, kept in the order of insertion; an object that sorts its keys would put
    // "10" before "2".
    Json page = Json::object();
    for (const DailyRow& row : rows) {
        const StoredRecord& r = row.record;
        Json json = Json::object();
        json["id"] = std::to_string(r.id);
        json["rank"] = std::to_string(row.rank);
        json["user_id"] = r.handle;
        json["user_name"] = r.userName;
        json["device_model"] = r.deviceModel;
        json["map_name"] = r.mapName;
        json["level_name"] = r.levelName;
        json["days"] = std::to_string(r.days);
        json["zombies_killed"] = std::to_string(r.zombiesKilled);
        json["last_modified"] = Leaderboard::FormatTime(r.modified);
        json["verified"] = r.verifyState == VerifyState::Verified ? "true" : "false";
        json["verify_state"] = VerifyStateName(r.verifyState);
        json["verify_reason"] = Leaderboard::PublicReason(r.verifyState, r.verifyReason);
        json["watchable"] = r.watchable ? "true" : "false";
        page[std::to_string(row.rank)] = std::move(json);
    }
    // Bytes that are not valid UTF-8 become replacement characters; the default handler would
    // throw and lose the whole page to one row.
    return page.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Daily::CheckVerifierLine(const std::string& verifierLine, const std::string& date,
                                     const std::string& salt) {
    // With exceptions off, unparsable text gives a discarded value, which is_object refuses like
    // any wrong shape.
    Json line = Json::parse(verifierLine, nullptr, false);
    if (!line.is_object() || !line.contains("seed") || !line["seed"].is_string() ||
        !line.contains("daily_start") || !line["daily_start"].is_boolean())
        return "The replay could not be checked.";
    if (line["seed"].get<std::string>() != std::to_string(SeedFor(date, salt)))
        return "The replay was not played with the day's seed.";
    if (!line["daily_start"].get<bool>()) return "The replay does not start from the day's starting record.";
    return {};
}

std::optional<DailyQuery> Daily::ParseQuery(std::string_view query, std::int64_t nowSeconds) {
    std::string error;
    auto params = RequestParser::DecodeForm(query, &error);
    if (!params) return std::nullopt;
    const std::string* seed = nullptr;
    const std::string* board = nullptr;
    const std::string* date = nullptr;
    // When a name is repeated, its last value wins.
    for (const auto& [name, value] : *params) {
        // "?replay=HANDLE&daily=DATE" asks for a replay: not ours to answer.
        if (name == "replay") return std::nullopt;
        if (name == "daily") seed = &value;
        if (name == "daily_leaderboard") board = &value;
        if (name == "date") date = &value;
    }
    if (!seed && !board) return std::nullopt;
    DailyQuery request;
    if (board) {
        request.kind = DailyQuery::Kind::Board;
        request.page = RequestParser::ParsePage(*board);
        request.date = date ? *date : DateOf(nowSeconds);
        if (!IsDate(request.date)) {
            request.kind = DailyQuery::Kind::Invalid;
            request.error = "date must be written YYYY-MM-DD";
        }
        return request;
    }
    // `kind` is still Invalid, its default, so only the error needs setting.
    if (*seed != "1") {
        request.error = "daily must be 1";
        return request;
    }
    request.kind = DailyQuery::Kind::Seed;
    return request;
}

DailyFields Daily::ParseFields(std::string_view body, std::int64_t nowSeconds) {
    DailyFields fields;
    auto params = RequestParser::DecodeForm(body, &fields.error);
    if (!params) return fields;
    const std::string* date = nullptr;
    const std::string* replay = nullptr;
    for (const auto& [name, value] : *params) {
        if (name == "daily") date = &value;
        if (name == "replay") replay = &value;
    }
    if (replay) {
        // Stays empty both for a replay that is too large and for one that does not decode, so one
        // error serves both. The size is judged first, so an oversized text is not decoded.
        std::optional<std::string> bytes;
        if (RequestParser::Base64Size(*replay) <= RequestParser::MAX_REPLAY_BYTES)
            bytes = RequestParser::DecodeBase64(*replay);
        if (!bytes) {
            fields.error = "replay must be base64 of at most 262144 bytes";
            return fields;
        }
        fields.replay = std::move(*bytes);
        fields.replayBase64 = *replay;
    }
    if (!date) return fields;
    if (!IsDate(*date)) {
        fields.error = "daily must be a date written YYYY-MM-DD";
        return fields;
    }
    // At 00:10 UTC on 2024-03-01 this accepts "2024-03-01" and "2024-02-29", and refuses later and
    // earlier dates.
    if (*date != DateOf(nowSeconds) && *date != DateOf(nowSeconds - 86400)) {
        fields.error = "daily must be today's date or yesterday's";
        return fields;
    }
    if (fields.replay.empty()) {
        fields.error = "a daily run must carry its replay";
        return fields;
    }
    // Set only after the checks above, so a refused upload leaves `date` empty.
    fields.date = *date;
    return fields;
}

} // namespace talom::server
