#include "server/core/PostgresStore.h"

#include "server/core/PlayerKey.h"

#include <pqxx/pqxx>

#include <condition_variable>
#include <sstream>

namespace talom::server {

namespace {

// Every writer holds this advisory lock for its transaction.
constexpr long long WriteLockKey = 7317240101;

const char* const RecordColumns = "id, digest, handle, user_name, device_model, map_name, level_name, days, "
                                  "zombies_killed, seq, version, modified";

StoredRecord ReadRecord(const pqxx::row& row) {
    StoredRecord r;
    r.id = row[0].as<std::int64_t>();
    r.digest = row[1].as<std::string>();
    r.handle = row[2].as<std::string>();
    r.userName = row[3].as<std::string>();
    r.deviceModel = row[4].as<std::string>();
    r.mapName = row[5].as<std::string>();
    r.levelName = row[6].as<std::string>();
    r.days = row[7].as<std::int64_t>();
    r.zombiesKilled = row[8].as<std::int64_t>();
    r.seq = row[9].as<std::int64_t>();
    r.version = row[10].as<std::int64_t>();
    r.modified = row[11].as<std::int64_t>();
    return r;
}

void PrepareAll(pqxx::connection& c) {
    c.prepare("find", std::string("SELECT ") + RecordColumns + " FROM talom_records WHERE digest = $1");
    c.prepare("find_ids",
              std::string("SELECT ") + RecordColumns + " FROM talom_records WHERE id = ANY($1::bigint[])");
    c.prepare("changes",
              "SELECT id, days, zombies_killed, seq, version, substr(digest, 1, 16) FROM talom_records "
              "WHERE version > $1 ORDER BY version LIMIT $2");
    c.prepare("lock", "SELECT pg_advisory_xact_lock($1)");
    c.prepare("current", "SELECT id, days, zombies_killed, seq FROM talom_records WHERE digest = $1");
    c.prepare("next_version", "SELECT COALESCE(MAX(version), 0) + 1 FROM talom_records");
    c.prepare("update",
              "UPDATE talom_records SET handle = $1, user_name = $2, device_model = $3, map_name = $4, "
              "level_name = $5, days = $6, zombies_killed = $7, seq = $8, version = $9, modified = $10 "
              "WHERE id = $11");
    c.prepare("insert",
              "INSERT INTO talom_records (handle, user_name, device_model, map_name, level_name, days, "
              "zombies_killed, seq, version, modified, digest) "
              "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)");
}

UploadOutcome SaveIn(pqxx::work& w, const RunToStore& run, std::int64_t nowSeconds) {
    pqxx::result current = w.exec_prepared("current", run.digest);
    bool exists = !current.empty();
    std::int64_t id = 0, days = 0, zombies = 0, seq = 0;
    if (exists) {
        id = current[0][0].as<std::int64_t>();
        days = current[0][1].as<std::int64_t>();
        zombies = current[0][2].as<std::int64_t>();
        seq = current[0][3].as<std::int64_t>();
    }
    if (exists && run.days < days) return UploadOutcome::Kept;
    std::int64_t version = w.exec_prepared("next_version")[0][0].as<std::int64_t>();
    bool scoreChanged = !exists || run.days != days || run.zombiesKilled != zombies;
    std::int64_t newSeq = scoreChanged ? version : seq;
    if (exists) {
        w.exec_prepared("update", run.handle, run.userName, run.deviceModel, run.mapName, run.levelName,
                        run.days, run.zombiesKilled, newSeq, version, nowSeconds, id);
        return UploadOutcome::Replaced;
    }
    w.exec_prepared("insert", run.handle, run.userName, run.deviceModel, run.mapName, run.levelName, run.days,
                    run.zombiesKilled, newSeq, version, nowSeconds, run.digest);
    return UploadOutcome::Created;
}

} // namespace

const char* PostgresStore::SchemaSql() {
    return R"sql(
CREATE TABLE IF NOT EXISTS talom_records (
    id BIGSERIAL PRIMARY KEY,
    digest TEXT NOT NULL UNIQUE,
    handle TEXT NOT NULL,
    user_name TEXT NOT NULL,
    device_model TEXT NOT NULL,
    map_name TEXT NOT NULL,
    level_name TEXT NOT NULL,
    days BIGINT NOT NULL,
    zombies_killed BIGINT NOT NULL,
    seq BIGINT NOT NULL,
    version BIGINT NOT NULL UNIQUE,
    modified BIGINT NOT NULL
);
)sql";
}

// At most this many connections per server and process: several processes share the
// server's connection limit.
constexpr std::size_t MaxConnections = 16;

class PostgresStore::Pool {
  public:
    explicit Pool(std::string url) : url(std::move(url)) {}
    // A connection, waiting while all of them are lent out.
    std::unique_ptr<pqxx::connection> Take() {
        {
            std::unique_lock lock(mutex);
            returned.wait(lock, [&] { return !idle.empty() || open < MaxConnections; });
            if (!idle.empty()) {
                auto c = std::move(idle.back());
                idle.pop_back();
                return c;
            }
            ++open;
        }
        try {
            auto c = std::make_unique<pqxx::connection>(url);
            PrepareAll(*c);
            return c;
        } catch (...) {
            Give(nullptr);
            throw;
        }
    }
    // Takes a connection back; a broken one (or none) frees its place.
    void Give(std::unique_ptr<pqxx::connection> c) {
        {
            std::lock_guard lock(mutex);
            if (c && c->is_open()) {
                idle.push_back(std::move(c));
            } else {
                --open;
            }
        }
        returned.notify_one();
    }
    const std::string url;

  private:
    std::mutex mutex;
    std::condition_variable returned;
    std::vector<std::unique_ptr<pqxx::connection>> idle;
    std::size_t open = 0;
};

// Lends a connection for one call; a connection that broke is dropped, not returned.
class PostgresStore::Lease {
  public:
    explicit Lease(Pool& pool) : pool(pool), connection(pool.Take()) {}
    ~Lease() { pool.Give(std::move(connection)); }
    pqxx::connection& operator*() { return *connection; }

  private:
    Pool& pool;
    std::unique_ptr<pqxx::connection> connection;
};

namespace {

// Runs a store call, turning every database failure into a StoreError.
template <typename F> auto Guarded(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const StoreError&) {
        throw;
    } catch (const std::exception& e) {
        throw StoreError(std::string("postgresql: ") + e.what());
    }
}

} // namespace

PostgresStore::PostgresStore(const std::string& url, const std::string& replicaUrl)
    : primary(std::make_unique<Pool>(url)),
      replica(replicaUrl.empty() ? nullptr : std::make_unique<Pool>(replicaUrl)),
      group([this](const std::vector<const RunToStore*>& runs, std::int64_t nowSeconds) {
          return CommitBatch(runs, nowSeconds);
      }) {
    Guarded([&] {
        Lease lease(*primary);
        pqxx::work w(*lease);
        // A service role without DDL rights works on a schema made from deploy/schema.sql.
        if (w.exec("SELECT to_regclass('talom_records') IS NULL")[0][0].as<bool>()) {
            w.exec_prepared("lock", WriteLockKey);
            w.exec(SchemaSql());
        }
        w.commit();
        return 0;
    });
}

PostgresStore::~PostgresStore() = default;

UploadOutcome PostgresStore::Save(const RunToStore& run, std::int64_t nowSeconds) {
    return group.Save(run, nowSeconds);
}

void PostgresStore::SaveAsync(RunToStore run, std::int64_t nowSeconds, SaveDone done) {
    group.Submit(std::move(run), nowSeconds, std::move(done));
}

void PostgresStore::SaveMany(const std::vector<RunToStore>& runs, std::int64_t nowSeconds) {
    std::vector<const RunToStore*> pointers;
    for (const RunToStore& run : runs)
        pointers.push_back(&run);
    CommitBatch(pointers, nowSeconds);
}

std::vector<UploadOutcome> PostgresStore::CommitBatch(const std::vector<const RunToStore*>& runs,
                                                      std::int64_t nowSeconds) {
    return Guarded([&] {
        Lease lease(*primary);
        pqxx::work w(*lease);
        w.exec_prepared("lock", WriteLockKey);
        std::vector<UploadOutcome> outcomes;
        for (const RunToStore* run : runs)
            outcomes.push_back(SaveIn(w, *run, nowSeconds));
        w.commit();
        return outcomes;
    });
}

std::optional<StoredRecord> PostgresStore::FindByDigest(const std::string& digest) {
    return Guarded([&]() -> std::optional<StoredRecord> {
        Lease lease(replica ? *replica : *primary);
        pqxx::nontransaction n(*lease);
        pqxx::result r = n.exec_prepared("find", digest);
        if (r.empty()) return std::nullopt;
        return ReadRecord(r[0]);
    });
}

std::vector<StoredRecord> PostgresStore::FindByIds(const std::vector<std::int64_t>& ids) {
    return Guarded([&] {
        std::vector<StoredRecord> records;
        if (ids.empty()) return records;
        std::ostringstream array;
        array << '{';
        for (std::size_t i = 0; i < ids.size(); ++i)
            array << (i ? "," : "") << ids[i];
        array << '}';
        Lease lease(replica ? *replica : *primary);
        pqxx::nontransaction n(*lease);
        for (const pqxx::row& row : n.exec_prepared("find_ids", array.str()))
            records.push_back(ReadRecord(row));
        return records;
    });
}

std::vector<RankRow> PostgresStore::ChangesSince(std::int64_t version, std::size_t limit) {
    return Guarded([&] {
        Lease lease(replica ? *replica : *primary);
        pqxx::nontransaction n(*lease);
        std::vector<RankRow> rows;
        for (const pqxx::row& row : n.exec_prepared("changes", version, static_cast<std::int64_t>(limit))) {
            rows.push_back({row[0].as<std::int64_t>(), row[1].as<std::int64_t>(), row[2].as<std::int64_t>(),
                            row[3].as<std::int64_t>(), row[4].as<std::int64_t>(),
                            PlayerKey::Prefix(row[5].as<std::string>())});
        }
        return rows;
    });
}

} // namespace talom::server
