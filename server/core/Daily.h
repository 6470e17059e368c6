#pragma once
// The daily challenge: one seed a UTC day for everyone, and a board of that day's runs
// where each player's first attempt is the one that counts.
#include "server/core/Record.h"
#include "server/core/RequestParser.h"
#include "server/core/Store.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talom::server {

// One run on a day's board, with its place.
struct DailyRow {
    StoredRecord record;
    std::int64_t rank = 0;
};

// Where the days' boards are kept. Each implementation keeps one row per player and day:
// the first attempt stored stays, whatever comes after. Each row's replay waits for its
// check there as an ordinary record's does (the jobs carry their date); after the verdict
// only the blanked replay of a verified run is kept.
class DailyStore : public VerifyQueue {
  public:
    // Stores the player's attempt for `date` unless one is stored already; true when this
    // one was stored. `replayBase64` is the attempt's replay as sent (base64; may be empty:
    // the run then has nothing to check).
    virtual bool SaveFirst(const std::string& date, const RunToStore& run, const std::string& replayBase64,
                           std::int64_t nowSeconds) = 0;
    // The rows of `date` from place `offset` (0 for the first), best first: most days,
    // then most kills, then the earlier upload.
    virtual std::vector<DailyRow> Page(const std::string& date, std::int64_t offset, std::int64_t limit) = 0;
    // The watchable replay (base64) of the verified run of `date` of the player with this
    // handle.
    virtual std::optional<std::string> FindReplay(const std::string& date, const std::string& handle) = 0;
    // The operator's whole reason for the verdict on that player's run of `date` ("" if none).
    virtual std::string VerifyDetail(const std::string& date, const std::string& digest) = 0;

    // Opens the daily tables beside the store at `url` ("sqlite:PATH" or "postgresql://...").
    static std::unique_ptr<DailyStore> Open(const std::string& url);
};

// What an upload adds for the daily board: its date and replay.
struct DailyFields {
    // Empty for an ordinary upload.
    std::string date;
    // The decoded replay bytes, and the base64 text they came as; empty when none was sent.
    std::string replay;
    std::string replayBase64;
    // Why the fields were refused; safe to show to the caller.
    std::string error;
};

// A GET for the daily challenge: the day's seed, or a page of a day's board.
struct DailyQuery {
    enum class Kind { Seed, Board, Invalid };
    Kind kind = Kind::Invalid;
    int page = 1;
    std::string date;
    // Why the query was refused (Invalid only); safe to show to the caller.
    std::string error;
};

class Daily {
  public:
    // "YYYY-MM-DD" of the UTC day holding `unixSeconds`.
    static std::string DateOf(std::int64_t unixSeconds);
    // True for a real calendar date written "YYYY-MM-DD" (years 2000 to 9999).
    static bool IsDate(std::string_view text);
    // The day's seed: the first 64 bits of HMAC-SHA-256 over the date, keyed by the salt.
    // Every process with the same salt names the same seed; without the salt it cannot be
    // known ahead.
    static std::uint64_t SeedFor(const std::string& date, const std::string& salt);
    // Reply body for "?daily=1" at `nowSeconds`: {"date":"...","seed":"..."}.
    static std::string SeedJson(std::int64_t nowSeconds, const std::string& salt);
    // Reply body for a page of a day's board, the shape of "?leaderboard=N".
    static std::string PageJson(const std::vector<DailyRow>& rows);
    // Reads a query for the daily challenge ("daily=1", "daily_leaderboard=N[&date=...]",
    // today's board without a date); nothing when the query is about something else.
    static std::optional<DailyQuery> ParseQuery(std::string_view query, std::int64_t nowSeconds);
    // Reads `daily` and `replay` from an upload body that ParseUpload accepted. A daily
    // upload must name today's date or yesterday's (an attempt belongs to the day it began,
    // and may end after midnight) and carry its replay.
    static DailyFields ParseFields(std::string_view body, std::int64_t nowSeconds);
    // The daily part of the verifier's verdict on a run uploaded for `date`: "" when the
    // verifier's line (its "seed" and "daily_start") shows the run began from the day's
    // fixed starting record with the day's seed, else the public reason it does not. The
    // verdict on days, kills and the player is the ordinary one's.
    static std::string CheckVerifierLine(const std::string& verifierLine, const std::string& date,
                                         const std::string& salt);
};

} // namespace talom::server
