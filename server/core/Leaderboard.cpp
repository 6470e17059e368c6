/*
 * Answers leaderboard lookups from an in-memory ranking joined with rows fetched from the store,
 * and passes uploads on to the store. A page or player lookup refreshes the ranking if needed,
 * takes ids or a rank from it, fetches the full records and checks that both sides agree before
 * building JSON. Uploads do not touch the ranking: they set a dirty flag, and the next lookup
 * pulls the change through the store's feed. A refresh takes indexMutex while holding syncMutex,
 * so Sync must not be called with indexMutex held.
 */
#include "server/core/Leaderboard.h"

#include "server/core/PlayerKey.h"
#include "server/core/RequestParser.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>
#include <unordered_map>

namespace talom::server {

namespace {

using Json = nlohmann::ordered_json;

// Steady clock, so setting the wall clock does not upset ages or the order of looks.
std::int64_t NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t WallSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The key as the store has it now; MatchesIndex and UserJson compare it with the ranking's key to
// notice a record that moved.
RankKey KeyOfRecord(const StoredRecord& r) {
    return RankKey{r.days, r.zombiesKilled, r.seq};
}

// Text that is not valid UTF-8 gets replacement characters; the library's default handler would
// throw instead.
std::string Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

Leaderboard::Leaderboard(Store& store, Options options) : store(store), options(options) {}

std::string Leaderboard::FormatTime(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

void Leaderboard::Sync() {
    // Taken before waiting for the mutex: if another thread begins a look while this one queues,
    // that look covers this call too.
    std::int64_t requested = NowNanos();
    std::lock_guard lock(syncMutex);
    // A look that began after this call was made has seen everything it would see.
    if (lastSyncStartNanos.load() >= requested) return;
    SyncLocked();
}

void Leaderboard::SyncLocked() {
    std::int64_t started = NowNanos();
    // Cleared before reading, so an upload that commits during the look sets it again; clearing it
    // at the end could erase that signal.
    dirty = false;
    constexpr std::size_t BATCH = 20000;
    std::int64_t from = feedCursor;
    std::int64_t settled = INT64_MAX;
    std::size_t changed = 0;
    for (;;) {
        ChangeFeed feed = store.ChangesSince(from, BATCH);
        if (feed.rows.empty()) break;
        {
            std::unique_lock write(indexMutex);
            changed += index.Apply(feed.rows);
            changed += verifiedIndex.Apply(feed.rows);
        }
        from = feed.rows.back().version;
        // The lowest bound of the batches counts. With a bound of 1000 and a last row numbered
        // 1005, the cursor below stops at 999, so a row numbered 1002 that commits late is still
        // read next time.
        settled = std::min(settled, feed.settled);
        if (feed.rows.size() < BATCH) break;
    }
    // Changes that may still be joined by others numbered below them are read again
    // next time (applying one twice changes nothing).
    feedCursor = std::max(feedCursor, std::min(from, settled - 1));
    if (changed > 0) ++generation;
    // The start time, not the end: a change made while the feed was being read may have been
    // missed.
    lastSyncStartNanos = started;
}

void Leaderboard::SyncIfStale() {
    if (dirty.load() || lastSyncStartNanos.load() == 0) {
        // This process uploaded, or has never read the ranking: the reply must show it.
        Sync();
        return;
    }
    std::int64_t age = NowNanos() - lastSyncStartNanos.load();
    if (age <= std::chrono::duration_cast<std::chrono::nanoseconds>(options.syncInterval).count()) return;
    // Only a periodic look for other processes' uploads: one reader does it, the others
    // answer from the ranking as it is rather than queue behind it.
    std::unique_lock lock(syncMutex, std::try_to_lock);
    if (lock.owns_lock()) SyncLocked();
}

std::size_t Leaderboard::Players() {
    SyncIfStale();
    std::shared_lock read(indexMutex);
    return index.Size();
}

// Numbers and flags go out as JSON strings, and ordered_json keeps the fields in the order set
// here.
std::string Leaderboard::RecordJson(const StoredRecord& record, std::int64_t rank) const {
    Json json = Json::object();
    json["id"] = std::to_string(record.id);
    json["rank"] = std::to_string(rank);
    json["user_id"] = record.handle;
    json["user_name"] = record.userName;
    json["device_model"] = record.deviceModel;
    json["map_name"] = record.mapName;
    json["level_name"] = record.levelName;
    json["days"] = std::to_string(record.days);
    json["zombies_killed"] = std::to_string(record.zombiesKilled);
    json["last_modified"] = FormatTime(record.modified);
    json["verified"] = record.verifyState == VerifyState::Verified ? "true" : "false";
    json["verify_state"] = VerifyStateName(record.verifyState);
    json["verify_reason"] = PublicReason(record.verifyState, record.verifyReason);
    json["watchable"] = record.watchable ? "true" : "false";
    return Dump(json);
}

// Only a rejected run shows its stored reason; the other states ignore it.
std::string Leaderboard::PublicReason(VerifyState state, const std::string& storedReason) {
    switch (state) {
    case VerifyState::None:
        return "No replay was sent with this run.";
    case VerifyState::Pending:
        return "Being checked.";
    case VerifyState::Verified:
        return "";
    case VerifyState::Rejected:
        break;
    }
    return storedReason.empty() ? "The replay does not show this run." : storedReason;
}

std::optional<std::string> Leaderboard::ReplayBytes(const std::string& handle) {
    std::optional<std::string> stored = store.FindReplay(handle);
    if (!stored) return std::nullopt;
    return RequestParser::DecodeBase64(*stored);
}

std::vector<StoredRecord> Leaderboard::InRankOrder(const std::vector<std::int64_t>& ids,
                                                   std::vector<StoredRecord> records) {
    std::unordered_map<std::int64_t, StoredRecord*> byId;
    for (StoredRecord& r : records)
        byId[r.id] = &r;
    std::vector<StoredRecord> ordered;
    for (std::int64_t id : ids) {
        auto it = byId.find(id);
        // Moves the record out, so the ids must be distinct: a repeated one would yield an emptied
        // record.
        if (it != byId.end()) ordered.push_back(std::move(*it->second));
    }
    return ordered;
}

bool Leaderboard::MatchesIndex(const std::vector<StoredRecord>& records, bool verifiedOnly) {
    std::shared_lock read(indexMutex);
    const RankIndex& ranking = verifiedOnly ? verifiedIndex : index;
    for (const StoredRecord& r : records) {
        if (ranking.KeyOf(r.id) != KeyOfRecord(r)) return false;
        // A verdict can change without moving the key, so the state is checked as well.
        if (verifiedOnly && r.verifyState != VerifyState::Verified) return false;
    }
    return true;
}

std::string Leaderboard::PageJson(int page, bool verifiedOnly) {
    if (page < 1) page = 1;
    SyncIfStale();
    // Read before the ranking is: if a sync lands while the page is built, the body is stored
    // under the older number and rebuilt next time.
    std::uint64_t current = generation.load();
    bool cacheable = page <= options.cachedPages;
    const int cacheKey = verifiedOnly ? -page : page;
    if (cacheable) {
        std::shared_lock read(cacheMutex);
        auto it = pageCache.find(cacheKey);
        if (it != pageCache.end() && it->second.first == current) return it->second.second;
    }
    // Page 3 with 10 records a page skips 20, so its first record gets rank 21.
    std::size_t offset = (static_cast<std::size_t>(page) - 1) * options.pageSize;
    std::vector<StoredRecord> records;
    for (int attempt = 0;; ++attempt) {
        std::vector<std::int64_t> ids;
        {
            std::shared_lock read(indexMutex);
            ids = (verifiedOnly ? verifiedIndex : index).Slice(offset, options.pageSize);
        }
        // The index lock is already released here, so a slow query does not hold up a sync; the
        // check below makes up for that.
        records = InRankOrder(ids, store.FindByIds(ids));
        // A record that changed after our last look at the store would show at its old
        // place: catch up and read the page again.
        if (MatchesIndex(records, verifiedOnly)) break;
        // Three tries with two syncs between them; after that the page is sent but not cached,
        // because it may disagree with the ranking.
        if (attempt == 2) {
            cacheable = false;
            break;
        }
        Sync();
        current = generation.load();
    }
    // Still moving (another process's commit the feed does not show yet): the page at
    // least keeps its rows in order.
    std::stable_sort(records.begin(), records.end(), [](const StoredRecord& a, const StoredRecord& b) {
        return KeyOfRecord(a) < KeyOfRecord(b);
    });
    std::string body = "{";
    std::int64_t rank = static_cast<std::int64_t>(offset);
    for (const StoredRecord& record : records) {
        ++rank;
        if (rank > static_cast<std::int64_t>(offset) + 1) body += ',';
        body += '"' + std::to_string(rank) + "\":" + RecordJson(record, rank);
    }
    body += '}';
    if (cacheable) {
        std::unique_lock write(cacheMutex);
        pageCache[cacheKey] = {current, body};
    }
    return body;
}

std::string Leaderboard::UserJson(const std::string& userId) {
    std::string digest = PlayerKey::Digest(userId);
    SyncIfStale();
    std::optional<std::int64_t> id;
    {
        std::shared_lock read(indexMutex);
        id = index.IdOfDigest(PlayerKey::Prefix(digest));
    }
    // A known player is fetched by id (one short lookup); anyone else, by the digest.
    std::optional<StoredRecord> record;
    if (id) {
        std::vector<StoredRecord> rows = store.FindByIds({*id});
        // The index was asked with only 64 bits of the digest, so the full digest must match
        // before the row counts as this player's.
        if (!rows.empty() && rows.front().digest == digest) record = std::move(rows.front());
    }
    if (!record) record = store.FindByDigest(digest);
    if (!record) return "null";
    RankKey key = KeyOfRecord(*record);
    {
        // The lock ends with this block: Sync takes indexMutex exclusively and would deadlock
        // against a shared lock still held here.
        std::shared_lock read(indexMutex);
        if (index.KeyOf(record->id) == key) {
            return "{\"user\":" + RecordJson(*record, index.RankOf(key)) + "}";
        }
    }
    // The record changed after our last look at the store: catch up first.
    Sync();
    std::shared_lock read(indexMutex);
    return "{\"user\":" + RecordJson(*record, index.RankOf(key)) + "}";
}

RunToStore Leaderboard::ToStore(const Upload& upload) {
    RunToStore run;
    run.digest = PlayerKey::Digest(upload.userId);
    run.handle = PlayerKey::Handle(run.digest);
    run.userName = upload.userName;
    run.deviceModel = upload.deviceModel;
    run.mapName = upload.mapName;
    run.levelName = upload.levelName;
    run.days = upload.days;
    run.zombiesKilled = upload.zombiesKilled;
    run.replay = upload.replay;
    return run;
}

UploadOutcome Leaderboard::Save(const Upload& upload) {
    UploadOutcome outcome = store.Save(ToStore(upload), WallSeconds());
    // Kept means the stored record did not change, so there is nothing to refresh or check.
    if (outcome != UploadOutcome::Kept) {
        dirty = true;
        if (!upload.replay.empty() && onPending) onPending();
    }
    return outcome;
}

void Leaderboard::SaveAsync(const Upload& upload, SaveDone done) {
    // Worked out now, because the callback may run after the caller's upload is gone.
    const bool checked = !upload.replay.empty();
    store.SaveAsync(ToStore(upload), WallSeconds(),
                    [this, checked, done = std::move(done)](UploadOutcome outcome, std::exception_ptr error) {
                        if (!error && outcome != UploadOutcome::Kept) {
                            // Set before done runs, so a lookup made once the caller has its
                            // answer will look for the run.
                            dirty = true;
                            if (checked && onPending) onPending();
                        }
                        done(outcome, error);
                    });
}

} // namespace talom::server
