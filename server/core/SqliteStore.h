#pragma once
// The default store: one SQLite file in WAL mode, prepared statements only. One writer
// connection (writes are serialised anyway) and a pool of reader connections.
#include "server/core/GroupCommit.h"
#include "server/core/Store.h"

#include <mutex>

struct sqlite3;

namespace talom::server {

// A SQLite connection as every store here opens one: the file created if need be, WAL, each
// commit on disk before it is answered (synchronous FULL), and a 5 s wait on a busy lock.
// A failure throws StoreError.
sqlite3* OpenSqliteFile(const std::string& path);
// Runs statements that return no rows; a failure throws StoreError.
void ExecSqlite(sqlite3* db, const char* sql);

class SqliteStore : public Store {
  public:
    // Opens (creating if needed) the database file and its folder.
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    UploadOutcome Save(const RunToStore& run, std::int64_t nowSeconds) override;
    void SaveAsync(RunToStore run, std::int64_t nowSeconds, SaveDone done) override;
    void SaveMany(const std::vector<RunToStore>& runs, std::int64_t nowSeconds) override;
    std::optional<StoredRecord> FindByDigest(const std::string& digest) override;
    std::vector<StoredRecord> FindByIds(const std::vector<std::int64_t>& ids) override;
    ChangeFeed ChangesSince(std::int64_t version, std::size_t limit) override;
    std::vector<VerifyJob> ClaimJobs(std::int64_t nowMillis, std::int64_t leaseMillis,
                                     std::size_t most) override;
    bool FinishJob(const VerifyJob& job, const VerifyVerdict& verdict) override;
    void ReleaseJob(const VerifyJob& job) override;
    std::optional<std::string> FindReplay(const std::string& handle) override;
    std::string VerifyDetail(const std::string& digest) override;
    std::string Kind() const override { return "sqlite"; }

  private:
    class Connection;
    // Lends a reader connection for the length of one call.
    class Lease;

    std::unique_ptr<Connection> OpenConnection();
    // Runs `work` in one write transaction (rolled back if it throws) and gives its result.
    template <typename F> auto InWriteTransaction(F&& work) -> decltype(work());
    // Brings a file made by an older service up to the present schema.
    void Migrate();
    UploadOutcome SaveLocked(Connection& db, const RunToStore& run, std::int64_t nowSeconds);
    std::vector<UploadOutcome> CommitBatch(const std::vector<const RunToStore*>& runs,
                                           std::int64_t nowSeconds);

    std::string path;
    std::mutex writeMutex;
    std::unique_ptr<Connection> writer;
    std::mutex poolMutex;
    std::vector<std::unique_ptr<Connection>> readers;
    GroupCommit group;
};

} // namespace talom::server
