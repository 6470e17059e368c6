#pragma once
// The store for a deployment that outgrows one machine: PostgreSQL through libpqxx.
// Several stateless service processes share one primary (writes) and may read from a
// replica. Uploads are committed in groups, one statement per group, and writers on any
// connection or process commit side by side: a change is numbered after its transaction,
// and the change feed tells readers how far its changes are final (below the oldest
// transaction still running), so every process can follow every change.
#include "server/core/GroupCommit.h"
#include "server/core/Store.h"

#include <mutex>

namespace pqxx {
class row;
}

namespace talom::server {

// Reads the columns every stored run's row begins with, in this order: id, digest, handle,
// user_name, device_model, map_name, level_name, days, zombies_killed. The records' store and
// the daily board both select them first.
void ReadRunColumns(const pqxx::row& row, StoredRecord& r);

class PostgresStore : public Store {
  public:
    // `url` is the primary; reads go to `replicaUrl` when it is not empty.
    PostgresStore(const std::string& url, const std::string& replicaUrl);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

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
    std::string Kind() const override { return "postgresql"; }

    // The schema the service needs (also in server/deploy/schema.sql).
    static const char* SchemaSql();

  private:
    // A pool of connections to one server.
    class Pool;
    class Lease;

    std::vector<UploadOutcome> CommitBatch(const std::vector<const RunToStore*>& runs,
                                           std::int64_t nowSeconds);

    std::unique_ptr<Pool> primary;
    std::unique_ptr<Pool> replica;
    GroupCommit group;
};

} // namespace talom::server
