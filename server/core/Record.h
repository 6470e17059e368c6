#pragma once
// The leaderboard's records: what a player uploads and what the service keeps.
#include <cstdint>
#include <string>

namespace talom::server {

// One checked upload of a player's run, as the game posts it.
struct Upload {
    std::string userId;
    std::string userName;
    std::string deviceModel;
    std::string mapName;
    std::string levelName;
    std::int64_t days = 0;
    std::int64_t zombiesKilled = 0;
};

// A player's stored best run. `digest` is the SHA-256 of the player's identifier (hex),
// `handle` the public name derived from it; the identifier itself is never kept.
struct StoredRecord {
    std::int64_t id = 0;
    std::string digest;
    std::string handle;
    std::string userName;
    std::string deviceModel;
    std::string mapName;
    std::string levelName;
    std::int64_t days = 0;
    std::int64_t zombiesKilled = 0;
    // Tie-break: the change counter at the moment the record reached its present score.
    std::int64_t seq = 0;
    // The change counter of the record's last change (any field).
    std::int64_t version = 0;
    // Unix seconds of the last change.
    std::int64_t modified = 0;
};

// The part of a record the ranking needs, as the store's change feed gives it.
struct RankRow {
    std::int64_t id = 0;
    std::int64_t days = 0;
    std::int64_t zombiesKilled = 0;
    std::int64_t seq = 0;
    std::int64_t version = 0;
    // The first 64 bits of the digest (0 when not given): lets a player's record be
    // fetched by its id.
    std::uint64_t digestPrefix = 0;
};

// What an upload did.
enum class UploadOutcome {
    Created,  // a new player's first run
    Replaced, // a run at least as long as the stored one
    Kept,     // a shorter run: the stored best run stays
};

} // namespace talom::server
