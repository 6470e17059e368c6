#pragma once
// What the service answers, apart from HTTP: pages of the leaderboard, one player's
// record with its rank, and uploads under the best-run rule. Thread-safe.
#include "server/core/RankIndex.h"
#include "server/core/Record.h"
#include "server/core/Store.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>

namespace talom::server {

class Leaderboard {
  public:
    struct Options {
        // Records on one page.
        std::size_t pageSize = 10;
        // How stale the ranking may get before a read looks for changes made by other
        // service processes (this process's own uploads are seen at once).
        std::chrono::milliseconds syncInterval{100};
        // Pages whose replies are kept ready between changes.
        int cachedPages = 100;
    };

    Leaderboard(Store& store, Options options);

    // Reply body for "?leaderboard=N": the records of page N by rank, "{}" past the end.
    // With `verifiedOnly`, of the verified runs only, ranked among themselves.
    std::string PageJson(int page, bool verifiedOnly = false);
    // The watchable replay of a verified run ("?replay=HANDLE"), as bytes.
    std::optional<std::string> ReplayBytes(const std::string& handle);
    // The short public sentence on a run's check, as the records carry it.
    static std::string PublicReason(VerifyState state, const std::string& storedReason);
    // Reply body for "?user_id=...": {"user": record}, or "null" when there is none.
    std::string UserJson(const std::string& userId);
    // Stores a checked upload.
    UploadOutcome Save(const Upload& upload);
    // The same without waiting: `done` runs (on the store's thread) once the run is
    // durable and the ranking knows to look for it.
    void SaveAsync(const Upload& upload, SaveDone done);
    // Brings the ranking up to date with the store (everything, the first time).
    void Sync();
    // Number of ranked players.
    std::size_t Players();
    // A verdict was recorded: the next read catches up with it.
    void Changed() { dirty = true; }
    // Called when an upload leaves a check waiting (set before serving starts).
    std::function<void()> onPending;

    // "YYYY-MM-DD HH:MM:SS" in UTC.
    static std::string FormatTime(std::int64_t unixSeconds);

  private:
    void SyncIfStale();
    static RunToStore ToStore(const Upload& upload);
    // Sync with `syncMutex` held.
    void SyncLocked();
    std::string RecordJson(const StoredRecord& record, std::int64_t rank) const;
    // The records fetched for these ids, in the order of the ids (missing ones left out).
    static std::vector<StoredRecord> InRankOrder(const std::vector<std::int64_t>& ids,
                                                 std::vector<StoredRecord> records);
    // True when every record still has the key the ranking holds for it.
    bool MatchesIndex(const std::vector<StoredRecord>& records, bool verifiedOnly);

    Store& store;
    Options options;
    std::shared_mutex indexMutex;
    RankIndex index;
    // The verified runs only.
    RankIndex verifiedIndex{256, true};
    std::mutex syncMutex;
    // Where the next look at the change feed starts (with `syncMutex` held).
    std::int64_t feedCursor = 0;
    std::atomic<bool> dirty{true};
    // When the last completed look at the store began (steady clock); 0 for never.
    std::atomic<std::int64_t> lastSyncStartNanos{0};
    // Bumped whenever the ranking or a record changed; cached pages older are stale.
    std::atomic<std::uint64_t> generation{0};
    std::shared_mutex cacheMutex;
    // By page, the verified board's as negative numbers.
    std::map<int, std::pair<std::uint64_t, std::string>> pageCache;
};

} // namespace talom::server
