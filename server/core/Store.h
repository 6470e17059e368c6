#pragma once
// Where the leaderboard keeps its records. Every implementation applies the best-run rule
// in one transaction and numbers every change with a counter that grows in commit order,
// so the ranking can follow the changes (`ChangesSince`) without rereading everything.
#include "server/core/Record.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace talom::server {

// A run ready to store: the player's digest and handle instead of the identifier.
struct RunToStore {
    std::string digest;
    std::string handle;
    std::string userName;
    std::string deviceModel;
    std::string mapName;
    std::string levelName;
    std::int64_t days = 0;
    std::int64_t zombiesKilled = 0;
};

// A store failed (connection lost, disk full...). The message is for the log only.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Called once an upload is stored (with what it did) or has failed (with the error).
using SaveDone = std::function<void(UploadOutcome outcome, std::exception_ptr error)>;

// What the change feed gives: changed records, oldest change first, and how far the
// changes are final.
struct ChangeFeed {
    std::vector<RankRow> rows;
    // No change numbered below this can still appear: a reader may move past it. Changes
    // at or above it are given as they stand and may be given again.
    std::int64_t settled = INT64_MAX;
};

class Store {
  public:
    virtual ~Store() = default;
    // Keeps the player's best run: fewer days than stored changes nothing; equal or more
    // days replace the record. The tie-break counter moves only when the score changes.
    virtual UploadOutcome Save(const RunToStore& run, std::int64_t nowSeconds) = 0;
    // The same without waiting: `done` runs on a thread of the store once the run is
    // durable (stores without one of their own save at once, on the caller's thread).
    virtual void SaveAsync(RunToStore run, std::int64_t nowSeconds, SaveDone done);
    // Saves many runs in one transaction (imports and benchmarks).
    virtual void SaveMany(const std::vector<RunToStore>& runs, std::int64_t nowSeconds) = 0;
    // The record of the player with this digest, if any.
    virtual std::optional<StoredRecord> FindByDigest(const std::string& digest) = 0;
    // The records with these ids (in any order; missing ids are skipped).
    virtual std::vector<StoredRecord> FindByIds(const std::vector<std::int64_t>& ids) = 0;
    // Ranking rows of the records changed after `version`, oldest change first.
    virtual ChangeFeed ChangesSince(std::int64_t version, std::size_t limit) = 0;
    // A short name for the log ("sqlite", "postgresql").
    virtual std::string Kind() const = 0;

    // Opens "sqlite:PATH" or "postgresql://..." (reads go to `replicaUrl` when given).
    static std::unique_ptr<Store> Open(const std::string& url, const std::string& replicaUrl = {});
};

} // namespace talom::server
