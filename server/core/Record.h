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
    // The campaign's replay as sent: standard base64 of at most MAX_REPLAY_BYTES, checked;
    // empty when none was sent.
    std::string replay;
    // The daily challenge's date as sent ("YYYY-MM-DD"), not read here; empty for none.
    std::string daily;
};

// Where the check of a run by its replay stands.
enum class VerifyState {
    None,     // no replay was sent with the run
    Pending,  // waiting for (or under) the check
    Verified, // the replay plays again to the claimed days and kills, by its own player
    Rejected, // it does not
};

// "none", "pending", "verified", "rejected": as stored and as sent.
const char* VerifyStateName(VerifyState state);
VerifyState VerifyStateFromName(const std::string& name);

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
    VerifyState verifyState = VerifyState::None;
    // The short public sentence on why the run is not verified ("" when it is).
    std::string verifyReason;
    // A watchable (identifier-blanked) replay is kept for the run.
    bool watchable = false;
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
    // The run is verified: it ranks on the verified board too.
    bool verified = false;
};

// What an upload did.
enum class UploadOutcome {
    Created,  // a new player's first run
    Replaced, // a run at least as long as the stored one
    Kept,     // a shorter run: the stored best run stays
};

} // namespace talom::server
