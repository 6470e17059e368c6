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
    // The replay sent with the run (base64), or empty: a run with one waits for its check.
    std::string replay;
};

// A run waiting for its replay to be checked, as a verifier claimed it.
struct VerifyJob {
    std::int64_t id = 0;
    // The upload it checks: a newer upload of the same player gets a new ticket, and the
    // verdict of an older one is dropped.
    std::int64_t ticket = 0;
    // The uploader's key digest, and the claim.
    std::string digest;
    std::int64_t days = 0;
    std::int64_t zombiesKilled = 0;
    // The replay as uploaded (base64).
    std::string replay;
    // The day ("YYYY-MM-DD") of the daily board the run is on; empty for the ordinary board.
    std::string daily;
};

// What the check of a replay found.
struct VerifyVerdict {
    VerifyState state = VerifyState::Rejected; // Verified or Rejected
    // The short sentence shown to players ("" when verified).
    std::string reason;
    // The whole technical reason, for the operator only.
    std::string detail;
    // Verified: the watchable replay (base64, the player's identifier blanked) that takes
    // the uploaded one's place. Rejected: empty, and the uploaded one is dropped.
    std::string blanked;
    // CPU seconds the check took (for the log).
    double cpuSeconds = 0;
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

// Where checks wait for a verifier: the records of a board whose replays are still to be
// checked. The ordinary board and the days' boards are each one; the verifiers serve both.
class VerifyQueue {
  public:
    virtual ~VerifyQueue() = default;
    // Claims up to `most` pending checks, oldest upload first, for `leaseMillis` from
    // `nowMillis` (Unix milliseconds): until then no other claim (by this process or any
    // other sharing the store) gets them; after it they go to the next claim, so a check
    // lost with its process is taken up again.
    virtual std::vector<VerifyJob> ClaimJobs(std::int64_t nowMillis, std::int64_t leaseMillis,
                                             std::size_t most) = 0;
    // Records a verdict, unless a newer upload replaced the run the job checked (or it
    // was recorded already): then nothing changes and the answer is false. A verified run
    // keeps the verdict's blanked replay in place of the uploaded one; a rejected run
    // keeps none.
    virtual bool FinishJob(const VerifyJob& job, const VerifyVerdict& verdict) = 0;
    // Puts a claimed job back for the next claim (the check itself failed, not the replay).
    virtual void ReleaseJob(const VerifyJob& job) = 0;
};

class Store : public VerifyQueue {
  public:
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

    // The watchable replay (base64) of the verified run of the player with this handle.
    virtual std::optional<std::string> FindReplay(const std::string& handle) = 0;
    // The operator's whole reason for the verdict on the player with this digest ("" if none).
    virtual std::string VerifyDetail(const std::string& digest) = 0;
    // A short name for the log ("sqlite", "postgresql").
    virtual std::string Kind() const = 0;

    // Opens "sqlite:PATH" or "postgresql://..." (reads go to `replicaUrl` when given).
    static std::unique_ptr<Store> Open(const std::string& url, const std::string& replicaUrl = {});
};

} // namespace talom::server
