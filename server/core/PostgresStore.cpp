#include "server/core/PostgresStore.h"

#include "server/core/PlayerKey.h"

#include <pqxx/pqxx>

#include <algorithm>
#include <condition_variable>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace talom::server {

void ReadRunColumns(const pqxx::row& row, StoredRecord& r) {
    r.id = row[0].as<std::int64_t>();
    r.digest = row[1].as<std::string>();
    r.handle = row[2].as<std::string>();
    r.userName = row[3].as<std::string>();
    r.deviceModel = row[4].as<std::string>();
    r.mapName = row[5].as<std::string>();
    r.levelName = row[6].as<std::string>();
    r.days = row[7].as<std::int64_t>();
    r.zombiesKilled = row[8].as<std::int64_t>();
}

namespace {

// Only the one creating the table holds this advisory lock.
constexpr long long SCHEMA_LOCK_KEY = 7317240101;

// A change's number is its transaction's id times this, plus its place in the
// transaction: unique, and every change below the oldest transaction still running is
// final. That lets writers on any number of connections and processes commit side by
// side, while every reader still sees every change (see "changes").
constexpr std::int64_t CHANGES_PER_TRANSACTION = 1 << 20;

const char* const RECORD_COLUMNS = "id, digest, handle, user_name, device_model, map_name, level_name, days, "
                                   "zombies_killed, seq, version, modified, verify_state, verify_reason, "
                                   "replay IS NOT NULL AND verify_state = 'verified'";

StoredRecord ReadRecord(const pqxx::row& row) {
    StoredRecord r;
    ReadRunColumns(row, r);
    r.seq = row[9].as<std::int64_t>();
    r.version = row[10].as<std::int64_t>();
    r.modified = row[11].as<std::int64_t>();
    r.verifyState = VerifyStateFromName(row[12].as<std::string>());
    r.verifyReason = row[13].as<std::string>();
    r.watchable = row[14].as<bool>();
    return r;
}

void PrepareAll(pqxx::connection& c) {
    c.prepare("find", std::string("SELECT ") + RECORD_COLUMNS + " FROM talom_records WHERE digest = $1");
    c.prepare("find_ids",
              std::string("SELECT ") + RECORD_COLUMNS + " FROM talom_records WHERE id = ANY($1::bigint[])");
    // The changes as they stand, with the number below which they are final: every
    // transaction with a smaller id has ended, and any that starts now gets a larger one.
    // A change committed late, under a smaller number than one already seen, is still
    // above that bound, so a reader that never moves past it misses nothing.
    c.prepare("changes", "SELECT id, days, zombies_killed, seq, version, substr(digest, 1, 16), "
                         "verify_state = 'verified', txid_snapshot_xmin(txid_current_snapshot()) * " +
                             std::to_string(CHANGES_PER_TRANSACTION) +
                             " FROM talom_records WHERE version > $1 ORDER BY version LIMIT $2");
    c.prepare("lock", "SELECT pg_advisory_xact_lock($1)");
    // Pending checks, oldest upload first, that no verifier holds: each goes to one claim
    // only, whichever process makes it (rows another claim is taking are skipped).
    c.prepare("claim",
              "UPDATE talom_records r SET lease_until = $1::bigint + $2::bigint FROM (SELECT id FROM "
              "talom_records WHERE verify_state = 'pending' AND lease_until <= $1::bigint ORDER BY ticket "
              "LIMIT $3 FOR UPDATE SKIP LOCKED) p WHERE r.id = p.id "
              "RETURNING r.id, r.ticket, r.digest, r.days, r.zombies_killed, r.replay");
    // A verdict counts only for the upload it checked, and only once.
    c.prepare("finish", "UPDATE talom_records SET verify_state = $1, verify_reason = $2, verify_detail = $3, "
                        "replay = NULLIF($4, ''), lease_until = 0, version = txid_current() * " +
                            std::to_string(CHANGES_PER_TRANSACTION) +
                            " WHERE id = $5 AND ticket = $6 AND verify_state = 'pending'");
    c.prepare("release", "UPDATE talom_records SET lease_until = 0 WHERE id = $1 AND ticket = $2 AND "
                         "verify_state = 'pending'");
    c.prepare("find_replay",
              "SELECT replay FROM talom_records WHERE handle = $1 AND verify_state = 'verified' "
              "AND replay IS NOT NULL");
    c.prepare("detail", "SELECT verify_detail FROM talom_records WHERE digest = $1");
    // Many runs in one statement, under the best-run rule: a new player is inserted, a run
    // at least as long replaces the record (the tie-break moves only with the score), a
    // shorter one changes nothing and comes back with no row.
    c.prepare(
        "upsert",
        "INSERT INTO talom_records AS r (digest, handle, user_name, device_model, map_name, level_name, "
        "days, zombies_killed, seq, version, modified, verify_state, verify_reason, verify_detail, replay, "
        "ticket, lease_until) "
        "SELECT t.digest, t.handle, t.user_name, t.device_model, t.map_name, t.level_name, t.days, "
        "t.zombies_killed, v.base + $9 + t.ord, v.base + $9 + t.ord, $10, "
        "CASE WHEN t.replay = '' THEN 'none' ELSE 'pending' END, '', '', NULLIF(t.replay, ''), "
        "v.base + $9 + t.ord, 0 "
        "FROM unnest($1::text[], $2::text[], $3::text[], $4::text[], $5::text[], $6::text[], $7::bigint[], "
        "$8::bigint[], $11::text[]) WITH ORDINALITY AS t(digest, handle, user_name, device_model, map_name, "
        "level_name, days, zombies_killed, replay, ord), (SELECT txid_current() * " +
            std::to_string(CHANGES_PER_TRANSACTION) +
            " AS base) AS v "
            "ON CONFLICT (digest) DO UPDATE SET handle = excluded.handle, user_name = excluded.user_name, "
            "device_model = excluded.device_model, map_name = excluded.map_name, "
            "level_name = excluded.level_name, days = excluded.days, zombies_killed = "
            "excluded.zombies_killed, "
            "seq = CASE WHEN r.days = excluded.days AND r.zombies_killed = excluded.zombies_killed "
            "THEN r.seq ELSE excluded.seq END, version = excluded.version, modified = excluded.modified, "
            "verify_state = excluded.verify_state, verify_reason = '', verify_detail = '', "
            "replay = excluded.replay, ticket = excluded.ticket, lease_until = 0 "
            "WHERE excluded.days >= r.days "
            "RETURNING r.digest, r.xmax = 0");
}

// A PostgreSQL array literal of these texts.
std::string TextArray(const std::vector<const RunToStore*>& runs, std::string RunToStore::*field) {
    std::string out = "{";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i) out += ',';
        out += '"';
        for (char c : runs[i]->*field) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    out += '}';
    return out;
}

std::string NumberArray(const std::vector<const RunToStore*>& runs, std::int64_t RunToStore::*field) {
    std::string out = "{";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(runs[i]->*field);
    }
    out += '}';
    return out;
}

// Saves runs with distinct digests in one statement; `first` numbers their changes after
// those already made in this transaction. Gives each run's outcome, in order.
std::vector<UploadOutcome> SaveDistinct(pqxx::work& w, const std::vector<const RunToStore*>& runs,
                                        std::int64_t first, std::int64_t nowSeconds) {
    pqxx::result rows =
        w.exec_prepared("upsert", TextArray(runs, &RunToStore::digest), TextArray(runs, &RunToStore::handle),
                        TextArray(runs, &RunToStore::userName), TextArray(runs, &RunToStore::deviceModel),
                        TextArray(runs, &RunToStore::mapName), TextArray(runs, &RunToStore::levelName),
                        NumberArray(runs, &RunToStore::days), NumberArray(runs, &RunToStore::zombiesKilled),
                        first, nowSeconds, TextArray(runs, &RunToStore::replay));
    std::unordered_map<std::string, UploadOutcome> stored;
    for (const pqxx::row& row : rows)
        stored[row[0].as<std::string>()] =
            row[1].as<bool>() ? UploadOutcome::Created : UploadOutcome::Replaced;
    std::vector<UploadOutcome> outcomes;
    for (const RunToStore* run : runs) {
        auto it = stored.find(run->digest);
        outcomes.push_back(it == stored.end() ? UploadOutcome::Kept : it->second);
    }
    return outcomes;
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
ALTER TABLE talom_records ADD COLUMN IF NOT EXISTS verify_state TEXT NOT NULL DEFAULT 'none';
ALTER TABLE talom_records ADD COLUMN IF NOT EXISTS verify_reason TEXT NOT NULL DEFAULT '';
ALTER TABLE talom_records ADD COLUMN IF NOT EXISTS verify_detail TEXT NOT NULL DEFAULT '';
ALTER TABLE talom_records ADD COLUMN IF NOT EXISTS replay TEXT;
ALTER TABLE talom_records ADD COLUMN IF NOT EXISTS ticket BIGINT NOT NULL DEFAULT 0;
ALTER TABLE talom_records ADD COLUMN IF NOT EXISTS lease_until BIGINT NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS talom_records_pending ON talom_records (ticket) WHERE verify_state = 'pending';
CREATE INDEX IF NOT EXISTS talom_records_handle ON talom_records (handle);
)sql";
}

// At most this many connections per server and process: several processes share the
// server's connection limit.
constexpr std::size_t MAX_CONNECTIONS = 16;

class PostgresStore::Pool {
  public:
    explicit Pool(std::string url) : url(std::move(url)) {}
    // A connection, waiting while all of them are lent out.
    std::unique_ptr<pqxx::connection> Take() {
        {
            std::unique_lock lock(mutex);
            returned.wait(lock, [&] { return !idle.empty() || open < MAX_CONNECTIONS; });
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
        // Made here when missing, or brought up to date when an older service made it.
        if (w.exec(
                 "SELECT to_regclass('talom_records') IS NULL OR to_regclass('talom_records_handle') IS NULL")
                [0][0]
                    .as<bool>()) {
            w.exec_prepared("lock", SCHEMA_LOCK_KEY);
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
    constexpr std::size_t PER_TRANSACTION = 100000;
    for (std::size_t from = 0; from < runs.size(); from += PER_TRANSACTION) {
        std::vector<const RunToStore*> pointers;
        for (std::size_t i = from; i < std::min(runs.size(), from + PER_TRANSACTION); ++i)
            pointers.push_back(&runs[i]);
        CommitBatch(pointers, nowSeconds);
    }
}

std::vector<UploadOutcome> PostgresStore::CommitBatch(const std::vector<const RunToStore*>& runs,
                                                      std::int64_t nowSeconds) {
    if (runs.size() >= static_cast<std::size_t>(CHANGES_PER_TRANSACTION)) throw StoreError("batch too large");
    return Guarded([&] {
        Lease lease(*primary);
        pqxx::work w(*lease);
        std::vector<UploadOutcome> outcomes(runs.size());
        // One statement for each stretch of runs without a player twice (a statement may
        // change a row only once), in arrival order. Inside a statement the rows go in
        // digest order, so two processes committing side by side lock them in the same
        // order and never deadlock.
        std::size_t start = 0;
        while (start < runs.size()) {
            std::unordered_set<std::string_view> seen;
            std::size_t end = start;
            while (end < runs.size() && seen.insert(runs[end]->digest).second)
                ++end;
            std::vector<std::size_t> order(end - start);
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = start + i;
            std::sort(order.begin(), order.end(),
                      [&](std::size_t a, std::size_t b) { return runs[a]->digest < runs[b]->digest; });
            std::vector<const RunToStore*> part;
            for (std::size_t i : order)
                part.push_back(runs[i]);
            std::vector<UploadOutcome> done =
                SaveDistinct(w, part, static_cast<std::int64_t>(start), nowSeconds);
            for (std::size_t i = 0; i < order.size(); ++i)
                outcomes[order[i]] = done[i];
            start = end;
        }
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

ChangeFeed PostgresStore::ChangesSince(std::int64_t version, std::size_t limit) {
    return Guarded([&] {
        Lease lease(replica ? *replica : *primary);
        pqxx::nontransaction n(*lease);
        ChangeFeed feed;
        for (const pqxx::row& row : n.exec_prepared("changes", version, static_cast<std::int64_t>(limit))) {
            feed.rows.push_back({row[0].as<std::int64_t>(), row[1].as<std::int64_t>(),
                                 row[2].as<std::int64_t>(), row[3].as<std::int64_t>(),
                                 row[4].as<std::int64_t>(), PlayerKey::Prefix(row[5].as<std::string>()),
                                 row[6].as<bool>()});
            feed.settled = row[7].as<std::int64_t>();
        }
        return feed;
    });
}

std::vector<VerifyJob> PostgresStore::ClaimJobs(std::int64_t nowMillis, std::int64_t leaseMillis,
                                                std::size_t most) {
    return Guarded([&] {
        Lease lease(*primary);
        pqxx::work w(*lease);
        std::vector<VerifyJob> jobs;
        for (const pqxx::row& row :
             w.exec_prepared("claim", nowMillis, leaseMillis, static_cast<std::int64_t>(most)))
            jobs.push_back({row[0].as<std::int64_t>(),
                            row[1].as<std::int64_t>(),
                            row[2].as<std::string>(),
                            row[3].as<std::int64_t>(),
                            row[4].as<std::int64_t>(),
                            row[5].is_null() ? std::string() : row[5].as<std::string>(),
                            {}});
        w.commit();
        return jobs;
    });
}

bool PostgresStore::FinishJob(const VerifyJob& job, const VerifyVerdict& verdict) {
    return Guarded([&] {
        Lease lease(*primary);
        pqxx::work w(*lease);
        // Rejected: the uploaded replay (with the player's identifier in it) is dropped.
        const std::string replay = verdict.state == VerifyState::Verified ? verdict.blanked : std::string();
        pqxx::result r = w.exec_prepared("finish", std::string(VerifyStateName(verdict.state)),
                                         verdict.reason, verdict.detail, replay, job.id, job.ticket);
        w.commit();
        return r.affected_rows() == 1;
    });
}

void PostgresStore::ReleaseJob(const VerifyJob& job) {
    Guarded([&] {
        Lease lease(*primary);
        pqxx::work w(*lease);
        w.exec_prepared("release", job.id, job.ticket);
        w.commit();
        return 0;
    });
}

std::optional<std::string> PostgresStore::FindReplay(const std::string& handle) {
    return Guarded([&]() -> std::optional<std::string> {
        Lease lease(replica ? *replica : *primary);
        pqxx::nontransaction n(*lease);
        pqxx::result r = n.exec_prepared("find_replay", handle);
        if (r.empty() || r[0][0].is_null()) return std::nullopt;
        return r[0][0].as<std::string>();
    });
}

std::string PostgresStore::VerifyDetail(const std::string& digest) {
    return Guarded([&] {
        Lease lease(*primary);
        pqxx::nontransaction n(*lease);
        pqxx::result r = n.exec_prepared("detail", digest);
        return r.empty() ? std::string() : r[0][0].as<std::string>();
    });
}

} // namespace talom::server
