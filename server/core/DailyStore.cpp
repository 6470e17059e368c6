// The days' boards in SQLite and in PostgreSQL: one table, one row per player and day,
// kept in the same database as the leaderboard's records.
#include "server/core/Daily.h"
#include "server/core/PostgresStore.h"
#include "server/core/SqliteStore.h"

#include <pqxx/pqxx>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace talom::server {

namespace {

// What a verdict leaves in the row: the blanked replay of a verified run, nothing of a
// rejected one (the uploaded replay holds the player's secret identifier).
std::string KeptReplay(const VerifyVerdict& verdict) {
    // A verdict that is verified but has an empty blanked replay leaves the run verified yet not
    // watchable, since DAILY_COLUMNS asks for both.
    return verdict.state == VerifyState::Verified ? verdict.blanked : std::string();
}

// The columns of a board row, in the order both stores read them. A run is watchable once
// verified with its blanked replay kept.
const char* const DAILY_COLUMNS =
    "id, digest, handle, user_name, device_model, map_name, level_name, days, zombies_killed, modified, "
    "verify_state, verify_reason, (verify_state = 'verified' AND replay <> '')";

// The check's columns, added to a table made before the days' runs were checked. The rows
// of such a table all carried their replays, so they wait for their checks.
const char* const CHECK_COLUMNS[][2] = {
    {"verify_state", "TEXT NOT NULL DEFAULT 'pending'"},
    {"verify_reason", "TEXT NOT NULL DEFAULT ''"},
    {"verify_detail", "TEXT NOT NULL DEFAULT ''"},
    {"lease_until", "BIGINT NOT NULL DEFAULT 0"},
};

// What a stored run's check starts as: none without a replay.
const char* StateOnArrival(const std::string& replayBase64) {
    // A run in state "none" is passed over by ClaimJobs and FinishJob, which both look for
    // 'pending' rows only.
    return replayBase64.empty() ? "none" : "pending";
}

// The board's order: most days, then most kills, then the earlier upload (the smaller id).
const char* const DAILY_ORDER = "ORDER BY days DESC, zombies_killed DESC, id ASC";

// The SQLite board: one connection shared by the threads of the process, with a mutex held through
// each public call. ClaimJobs and FinishJob take that mutex through InWriteTransaction, the other
// calls take it themselves. The private helpers below it do not lock, so they may run only while
// the mutex is held or during construction.
class SqliteDailyStore : public DailyStore {
  public:
    explicit SqliteDailyStore(const std::string& path) {
        std::error_code ec;
        // A bare file name has an empty parent path and needs no folder. An error from creating
        // the folder is not raised here; opening the file comes next and is the step that counts.
        std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        db = OpenSqliteFile(path);
        // This creates the table without the check's columns, so that a new file and an older one
        // both get them from AddCheckColumns. The UNIQUE pair of date and digest is what SaveFirst
        // relies on to keep the first attempt. The rank index follows the board's order within a
        // date, so a page can be read without sorting the day.
        Exec(R"sql(
CREATE TABLE IF NOT EXISTS daily_runs (
    id INTEGER PRIMARY KEY,
    date TEXT NOT NULL,
    digest TEXT NOT NULL,
    handle TEXT NOT NULL,
    user_name TEXT NOT NULL,
    device_model TEXT NOT NULL,
    map_name TEXT NOT NULL,
    level_name TEXT NOT NULL,
    days INTEGER NOT NULL,
    zombies_killed INTEGER NOT NULL,
    modified INTEGER NOT NULL,
    replay TEXT NOT NULL,
    UNIQUE (date, digest)
);
CREATE INDEX IF NOT EXISTS daily_runs_rank ON daily_runs (date, days DESC, zombies_killed DESC, id);
)sql");
        // Must come before the next indexes: the pending one names verify_state, which does not
        // exist until the column is added.
        AddCheckColumns();
        Exec(R"sql(
CREATE INDEX IF NOT EXISTS daily_runs_pending ON daily_runs (id) WHERE verify_state = 'pending';
CREATE INDEX IF NOT EXISTS daily_runs_handle ON daily_runs (date, handle);
)sql");
    }
    ~SqliteDailyStore() override { sqlite3_close(db); }

    bool SaveFirst(const std::string& date, const RunToStore& run, const std::string& replayBase64,
                   std::int64_t nowSeconds) override {
        // Held to the end, because sqlite3_errmsg and sqlite3_changes speak of the connection's
        // latest statement, which another thread could otherwise replace.
        std::lock_guard lock(mutex);
        // A second attempt by the same digest on the same date hits the unique pair and changes
        // nothing, whether its score is better or worse. There is no separate lookup, so two
        // uploads arriving together cannot both be stored.
        sqlite3_stmt* s =
            Prepare("INSERT INTO daily_runs (date, digest, handle, user_name, device_model, map_name, "
                    "level_name, days, zombies_killed, modified, replay, verify_state) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) "
                    "ON CONFLICT (date, digest) DO NOTHING");
        Text(s, 1, date);
        Text(s, 2, run.digest);
        Text(s, 3, run.handle);
        Text(s, 4, run.userName);
        Text(s, 5, run.deviceModel);
        Text(s, 6, run.mapName);
        Text(s, 7, run.levelName);
        sqlite3_bind_int64(s, 8, run.days);
        sqlite3_bind_int64(s, 9, run.zombiesKilled);
        sqlite3_bind_int64(s, 10, nowSeconds);
        Text(s, 11, replayBase64);
        Text(s, 12, StateOnArrival(replayBase64));
        int rc = sqlite3_step(s);
        // Finalized before the result is judged, so the statement is released on the failing path
        // too.
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) throw StoreError(std::string("sqlite daily insert: ") + sqlite3_errmsg(db));
        // The count is 1 for a new row and 0 when the conflict clause kept the earlier attempt.
        return sqlite3_changes(db) == 1;
    }

    std::vector<DailyRow> Page(const std::string& date, std::int64_t offset, std::int64_t limit) override {
        std::lock_guard lock(mutex);
        // DAILY_COLUMNS fixes the column numbers read below, so a change to its order must be made
        // here and in the PostgreSQL store as well.
        sqlite3_stmt* s = Prepare(std::string("SELECT ") + DAILY_COLUMNS +
                                  " FROM daily_runs WHERE date = ?1 " + DAILY_ORDER + " LIMIT ?2 OFFSET ?3");
        Text(s, 1, date);
        sqlite3_bind_int64(s, 2, limit);
        sqlite3_bind_int64(s, 3, offset);
        std::vector<DailyRow> rows;
        int rc;
        // The loop ends at the last row or at an error alike; `rc` is checked after the finalize
        // so that a page cut short is not returned as a full one.
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            DailyRow row;
            StoredRecord& r = row.record;
            r.id = sqlite3_column_int64(s, 0);
            r.digest = Column(s, 1);
            r.handle = Column(s, 2);
            r.userName = Column(s, 3);
            r.deviceModel = Column(s, 4);
            r.mapName = Column(s, 5);
            r.levelName = Column(s, 6);
            r.days = sqlite3_column_int64(s, 7);
            r.zombiesKilled = sqlite3_column_int64(s, 8);
            r.modified = sqlite3_column_int64(s, 9);
            r.verifyState = VerifyStateFromName(Column(s, 10));
            r.verifyReason = Column(s, 11);
            r.watchable = sqlite3_column_int64(s, 12) != 0;
            // The size is taken before this row is added: with an offset of 20 the first row gets
            // rank 20 + 0 + 1 = 21. Equal scores still get different ranks, since the id settles
            // the order.
            row.rank = offset + static_cast<std::int64_t>(rows.size()) + 1;
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) throw StoreError(std::string("sqlite daily page: ") + sqlite3_errmsg(db));
        return rows;
    }

    // Hands out up to `most` pending runs, oldest first, and puts a lease on each. The state stays
    // 'pending' while a run is checked, so if the worker dies the run comes up again once its
    // lease has passed. Claimed at 1,000,000 ms with a lease of 60,000 ms, a run is held until
    // 1,060,000 and can be claimed again from that very millisecond.
    std::vector<VerifyJob> ClaimJobs(std::int64_t nowMillis, std::int64_t leaseMillis,
                                     std::size_t most) override {
        // In one write transaction, so a check goes to one claim only, of whichever process.
        return InWriteTransaction([&] {
            std::vector<VerifyJob> jobs;
            sqlite3_stmt* s =
                Prepare("SELECT id, date, digest, days, zombies_killed, replay FROM daily_runs "
                        "WHERE verify_state = 'pending' AND lease_until <= ?1 ORDER BY id LIMIT ?2");
            sqlite3_bind_int64(s, 1, nowMillis);
            sqlite3_bind_int64(s, 2, static_cast<std::int64_t>(most));
            int rc;
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                VerifyJob job;
                job.id = sqlite3_column_int64(s, 0);
                // A day's row is never replaced: the row is the upload.
                job.ticket = job.id;
                job.daily = Column(s, 1);
                job.digest = Column(s, 2);
                job.days = sqlite3_column_int64(s, 3);
                job.zombiesKilled = sqlite3_column_int64(s, 4);
                job.replay = Column(s, 5);
                jobs.push_back(std::move(job));
            }
            sqlite3_finalize(s);
            if (rc != SQLITE_DONE) throw StoreError(std::string("sqlite daily claim: ") + sqlite3_errmsg(db));
            // The rows are collected first and leased afterwards, so no update runs in the middle
            // of the scan. Both steps share the transaction: if one update fails, the rollback
            // takes back the leases already written and no job is handed out.
            for (const VerifyJob& job : jobs) {
                sqlite3_stmt* hold = Prepare("UPDATE daily_runs SET lease_until = ?1 WHERE id = ?2");
                sqlite3_bind_int64(hold, 1, nowMillis + leaseMillis);
                sqlite3_bind_int64(hold, 2, job.id);
                Finish(hold, "sqlite daily claim");
            }
            return jobs;
        });
    }

    // Records the verdict and replaces the uploaded replay in one statement, so no row is seen
    // with a final state and the original upload. A lease can run out while its worker is still
    // busy, and two workers may then finish the same run; the 'pending' condition lets the first
    // final verdict stand, and the later call gets false.
    bool FinishJob(const VerifyJob& job, const VerifyVerdict& verdict) override {
        return InWriteTransaction([&] {
            sqlite3_stmt* s =
                Prepare("UPDATE daily_runs SET verify_state = ?1, verify_reason = ?2, verify_detail = ?3, "
                        "replay = ?4, lease_until = 0 WHERE id = ?5 AND verify_state = 'pending'");
            Text(s, 1, VerifyStateName(verdict.state));
            Text(s, 2, verdict.reason);
            Text(s, 3, verdict.detail);
            Text(s, 4, KeptReplay(verdict));
            sqlite3_bind_int64(s, 5, job.id);
            Finish(s, "sqlite daily verdict");
            return sqlite3_changes(db) == 1;
        });
    }

    // Gives a claimed run back before its lease ends: with lease_until at 0 the next claim can
    // take it at once. A run that already has its verdict is left alone.
    void ReleaseJob(const VerifyJob& job) override {
        std::lock_guard lock(mutex);
        sqlite3_stmt* s =
            Prepare("UPDATE daily_runs SET lease_until = 0 WHERE id = ?1 AND verify_state = 'pending'");
        sqlite3_bind_int64(s, 1, job.id);
        Finish(s, "sqlite daily release");
    }

    // Asks for the same two conditions that make a row watchable in DAILY_COLUMNS, so a replay
    // still waiting for its check, which is the upload as sent, is not given out. Keep the two in
    // step.
    std::optional<std::string> FindReplay(const std::string& date, const std::string& handle) override {
        std::lock_guard lock(mutex);
        sqlite3_stmt* s = Prepare("SELECT replay FROM daily_runs WHERE date = ?1 AND handle = ?2 "
                                  "AND verify_state = 'verified' AND replay <> ''");
        Text(s, 1, date);
        Text(s, 2, handle);
        std::optional<std::string> replay;
        if (sqlite3_step(s) == SQLITE_ROW) replay = Column(s, 0);
        sqlite3_finalize(s);
        return replay;
    }

    // The result is empty both when there is no such run and when its verdict came without a
    // detail.
    std::string VerifyDetail(const std::string& date, const std::string& digest) override {
        std::lock_guard lock(mutex);
        sqlite3_stmt* s = Prepare("SELECT verify_detail FROM daily_runs WHERE date = ?1 AND digest = ?2");
        Text(s, 1, date);
        Text(s, 2, digest);
        std::string detail;
        if (sqlite3_step(s) == SQLITE_ROW) detail = Column(s, 0);
        sqlite3_finalize(s);
        return detail;
    }

  private:
    // Runs `f` in a write transaction begun at once, so another process on the same file
    // waits for it (or it for them).
    template <typename F> auto InWriteTransaction(F&& f) -> decltype(f()) {
        // The mutex is not recursive, so `f` must use the private helpers and not the public
        // methods, which would lock it again.
        std::lock_guard lock(mutex);
        Exec("BEGIN IMMEDIATE");
        try {
            auto result = f();
            // The commit is inside the try block, so a commit that fails is rolled back as well
            // and the connection is not left in an open transaction.
            Exec("COMMIT");
            return result;
        } catch (...) {
            // Called directly and with its result ignored, so that a failing rollback does not
            // take the place of the error being rethrown.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    // Runs a statement that returns no rows and finalizes it in every case, so the caller must not
    // touch `s` afterwards. A row coming back would count as a failure, since only SQLITE_DONE is
    // accepted.
    void Finish(sqlite3_stmt* s, const char* what) {
        int rc = sqlite3_step(s);
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) throw StoreError(std::string(what) + ": " + sqlite3_errmsg(db));
    }
    // SQLite has no "IF NOT EXISTS" for adding a column, so the present names are read first
    // (column 1 of table_info) and only the absent ones are added. On a table that has them all,
    // this changes nothing.
    void AddCheckColumns() {
        std::vector<std::string> have;
        sqlite3_stmt* s = Prepare("PRAGMA table_info(daily_runs)");
        while (sqlite3_step(s) == SQLITE_ROW)
            have.push_back(Column(s, 1));
        sqlite3_finalize(s);
        bool added = false;
        for (const auto& [name, type] : CHECK_COLUMNS) {
            if (std::find(have.begin(), have.end(), name) != have.end()) continue;
            Exec((std::string("ALTER TABLE daily_runs ADD COLUMN ") + name + " " + type).c_str());
            added = true;
        }
        // The column's default has just made every old row 'pending', and those without a replay
        // have nothing to check. This must run only when a column was added: KeptReplay also
        // empties the replay of a run that was not verified, so running it at each opening would
        // turn such verdicts into 'none'.
        if (added) Exec("UPDATE daily_runs SET verify_state = 'none' WHERE replay = ''");
    }

    void Exec(const char* sql) { ExecSqlite(db, sql); }
    // The caller owns the statement and must finalize it, directly or through Finish.
    sqlite3_stmt* Prepare(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw StoreError(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
        return s;
    }
    static void Text(sqlite3_stmt* s, int index, const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. Callers depend on it, as
        // they pass temporaries such as the result of KeptReplay, which are gone before the
        // statement is stepped.
        sqlite3_bind_text(s, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    static std::string Column(sqlite3_stmt* s, int column) {
        const unsigned char* text = sqlite3_column_text(s, column);
        // A NULL column reads as an empty string. The text is fetched before its size because
        // sqlite3_column_text may convert the value, and the byte count has to be that of the
        // converted text.
        return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, column)) : "";
    }

    sqlite3* db = nullptr;
    // Guards `db` and also what the connection remembers of its last statement, such as the change
    // count and the error text.
    std::mutex mutex;
};

// Only the one creating the table holds this advisory lock.
constexpr long long DAILY_SCHEMA_LOCK_KEY = 7317240102;

// The same board in PostgreSQL, where several processes may work on one table. Each method runs
// through Guarded, which holds the mutex and supplies the connection. A pqxx::work that is
// destroyed without a commit is rolled back, so an exception halfway leaves the table as it was.
class PostgresDailyStore : public DailyStore {
  public:
    explicit PostgresDailyStore(const std::string& url) : url(url) {
        Guarded([&](pqxx::connection& c) {
            pqxx::work w(c);
            // A service role without DDL rights works on a schema made from deploy/schema.sql.
            if (w.exec("SELECT to_regclass('talom_daily_runs_pending') IS NULL")[0][0].as<bool>()) {
                // The lock is held until the transaction ends. A second process that also found no
                // index waits here, and afterwards its own steps find the table, columns and
                // indexes already made.
                w.exec("SELECT pg_advisory_xact_lock(" + std::to_string(DAILY_SCHEMA_LOCK_KEY) + ")");
                w.exec(R"sql(
CREATE TABLE IF NOT EXISTS talom_daily_runs (
    id BIGSERIAL PRIMARY KEY,
    date TEXT NOT NULL,
    digest TEXT NOT NULL,
    handle TEXT NOT NULL,
    user_name TEXT NOT NULL,
    device_model TEXT NOT NULL,
    map_name TEXT NOT NULL,
    level_name TEXT NOT NULL,
    days BIGINT NOT NULL,
    zombies_killed BIGINT NOT NULL,
    modified BIGINT NOT NULL,
    replay TEXT NOT NULL,
    UNIQUE (date, digest)
);
CREATE INDEX IF NOT EXISTS talom_daily_runs_rank
    ON talom_daily_runs (date, days DESC, zombies_killed DESC, id);
)sql");
                bool added = false;
                for (const auto& [name, type] : CHECK_COLUMNS) {
                    // The search is limited to the current schema, so a table of the same name in
                    // another one does not count. Knowing whether a column was really added is
                    // what decides about the update after the loop.
                    const bool missing =
                        w.exec_params("SELECT NOT EXISTS (SELECT 1 FROM information_schema.columns WHERE "
                                      "table_name = 'talom_daily_runs' AND column_name = $1 "
                                      "AND table_schema = current_schema())",
                                      std::string(name))[0][0]
                            .as<bool>();
                    if (!missing) continue;
                    w.exec(std::string("ALTER TABLE talom_daily_runs ADD COLUMN ") + name + " " + type);
                    added = true;
                }
                // Tied to `added` for the same reason as in AddCheckColumns: later on, an empty
                // replay may also belong to a run that has its verdict.
                if (added) w.exec("UPDATE talom_daily_runs SET verify_state = 'none' WHERE replay = ''");
                w.exec(R"sql(
CREATE INDEX IF NOT EXISTS talom_daily_runs_pending ON talom_daily_runs (id) WHERE verify_state = 'pending';
CREATE INDEX IF NOT EXISTS talom_daily_runs_handle ON talom_daily_runs (date, handle);
)sql");
            }
            w.commit();
            return 0;
        });
    }

    bool SaveFirst(const std::string& date, const RunToStore& run, const std::string& replayBase64,
                   std::int64_t nowSeconds) override {
        return Guarded([&](pqxx::connection& c) {
            pqxx::work w(c);
            // RETURNING gives a row only for a real insert; when the conflict clause keeps the
            // earlier attempt the result is empty, and that is how the caller learns that this one
            // did not count.
            pqxx::result r = w.exec_params(
                "INSERT INTO talom_daily_runs (date, digest, handle, user_name, device_model, map_name, "
                "level_name, days, zombies_killed, modified, replay, verify_state) "
                "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12) "
                "ON CONFLICT (date, digest) DO NOTHING RETURNING id",
                date, run.digest, run.handle, run.userName, run.deviceModel, run.mapName, run.levelName,
                run.days, run.zombiesKilled, nowSeconds, replayBase64,
                std::string(StateOnArrival(replayBase64)));
            w.commit();
            return !r.empty();
        });
    }

    std::vector<DailyRow> Page(const std::string& date, std::int64_t offset, std::int64_t limit) override {
        return Guarded([&](pqxx::connection& c) {
            pqxx::work w(c);
            pqxx::result result = w.exec_params(std::string("SELECT ") + DAILY_COLUMNS +
                                                    " FROM talom_daily_runs WHERE date = $1 " + DAILY_ORDER +
                                                    " LIMIT $2 OFFSET $3",
                                                date, limit, offset);
            w.commit();
            std::vector<DailyRow> rows;
            for (const pqxx::row& row : result) {
                DailyRow d;
                StoredRecord& r = d.record;
                ReadRunColumns(row, r);
                // Columns 9 to 12 are read by their place in DAILY_COLUMNS, as in the SQLite
                // store.
                r.modified = row[9].as<std::int64_t>();
                r.verifyState = VerifyStateFromName(row[10].as<std::string>());
                r.verifyReason = row[11].as<std::string>();
                r.watchable = row[12].as<bool>();
                d.rank = offset + static_cast<std::int64_t>(rows.size()) + 1;
                rows.push_back(std::move(d));
            }
            return rows;
        });
    }

    // Selects and leases in one statement. The inner SELECT locks the rows it picks, so two claims
    // running together get different runs, and a claim may return fewer than `most` while others
    // hold the rest. The lease rule is that of the SQLite store: a run is free again once
    // lease_until is no later than `nowMillis`.
    std::vector<VerifyJob> ClaimJobs(std::int64_t nowMillis, std::int64_t leaseMillis,
                                     std::size_t most) override {
        return Guarded([&](pqxx::connection& c) {
            pqxx::work w(c);
            // Rows claimed by another process are skipped, not waited for.
            pqxx::result result = w.exec_params(
                "UPDATE talom_daily_runs r SET lease_until = $1::bigint + $2::bigint FROM (SELECT id FROM "
                "talom_daily_runs WHERE verify_state = 'pending' AND lease_until <= $1::bigint ORDER BY id "
                "LIMIT $3 FOR UPDATE SKIP LOCKED) p WHERE r.id = p.id "
                "RETURNING r.id, r.date, r.digest, r.days, r.zombies_killed, r.replay",
                nowMillis, leaseMillis, static_cast<std::int64_t>(most));
            // The result is already in the client's memory, so the row locks can be let go before
            // the jobs are built.
            w.commit();
            std::vector<VerifyJob> jobs;
            for (const pqxx::row& row : result) {
                VerifyJob job;
                job.id = row[0].as<std::int64_t>();
                job.ticket = job.id;
                job.daily = row[1].as<std::string>();
                job.digest = row[2].as<std::string>();
                job.days = row[3].as<std::int64_t>();
                job.zombiesKilled = row[4].as<std::int64_t>();
                job.replay = row[5].as<std::string>();
                jobs.push_back(std::move(job));
            }
            // RETURNING promises no order, even though the inner SELECT has one; sorting restores
            // oldest first, as the SQLite store gives it.
            std::sort(jobs.begin(), jobs.end(),
                      [](const VerifyJob& a, const VerifyJob& b) { return a.id < b.id; });
            return jobs;
        });
    }

    // As in SQLite, the 'pending' condition lets one final verdict through; a late second one
    // affects no rows and gives false.
    bool FinishJob(const VerifyJob& job, const VerifyVerdict& verdict) override {
        return Guarded([&](pqxx::connection& c) {
            pqxx::work w(c);
            pqxx::result r = w.exec_params(
                "UPDATE talom_daily_runs SET verify_state = $1, verify_reason = $2, verify_detail = $3, "
                "replay = $4, lease_until = 0 WHERE id = $5 AND verify_state = 'pending'",
                std::string(VerifyStateName(verdict.state)), verdict.reason, verdict.detail,
                KeptReplay(verdict), job.id);
            w.commit();
            return r.affected_rows() == 1;
        });
    }

    void ReleaseJob(const VerifyJob& job) override {
        Guarded([&](pqxx::connection& c) {
            pqxx::work w(c);
            w.exec_params(
                "UPDATE talom_daily_runs SET lease_until = 0 WHERE id = $1 AND verify_state = 'pending'",
                job.id);
            w.commit();
            return 0;
        });
    }

    std::optional<std::string> FindReplay(const std::string& date, const std::string& handle) override {
        return Guarded([&](pqxx::connection& c) -> std::optional<std::string> {
            // A single read needs no transaction around it, so there is nothing to commit.
            pqxx::nontransaction n(c);
            pqxx::result r =
                n.exec_params("SELECT replay FROM talom_daily_runs WHERE date = $1 AND handle = $2 "
                              "AND verify_state = 'verified' AND replay <> ''",
                              date, handle);
            if (r.empty()) return std::nullopt;
            return r[0][0].as<std::string>();
        });
    }

    std::string VerifyDetail(const std::string& date, const std::string& digest) override {
        return Guarded([&](pqxx::connection& c) {
            pqxx::nontransaction n(c);
            pqxx::result r = n.exec_params(
                "SELECT verify_detail FROM talom_daily_runs WHERE date = $1 AND digest = $2", date, digest);
            return r.empty() ? std::string() : r[0][0].as<std::string>();
        });
    }

  private:
    // Runs `f` on the store's connection (opened again when it broke); the library's
    // errors come out as StoreError.
    template <typename F> auto Guarded(F&& f) -> decltype(f(std::declval<pqxx::connection&>())) {
        // Held while `f` runs, since a pqxx connection serves one transaction at a time; `f` must
        // not call another public method of this store.
        std::lock_guard lock(mutex);
        try {
            // Opens the connection on the first call, which the constructor makes, so a bad
            // address shows up when the store is created. Later it opens a new one if the last was
            // closed or dropped after an error.
            if (!connection || !connection->is_open()) connection = std::make_unique<pqxx::connection>(url);
            return f(*connection);
        } catch (const StoreError&) {
            throw;
        } catch (const std::exception& e) {
            // Other errors drop the connection, even one that came from a single bad statement, so
            // the next call starts on a fresh one. The transaction inside `f` has been destroyed
            // by then, before the connection it refers to. The failed call is not tried again; the
            // caller gets the StoreError.
            connection.reset();
            throw StoreError(std::string("postgresql daily: ") + e.what());
        }
    }

    // Kept for the life of the store, because Guarded needs it each time it connects again.
    std::string url;
    std::mutex mutex;
    std::unique_ptr<pqxx::connection> connection;
};

} // namespace

std::unique_ptr<DailyStore> DailyStore::Open(const std::string& url) {
    // rfind with position 0 looks only at the start, so this is a prefix test. The prefix is 7
    // characters long: "sqlite:data/runs.db" gives the path "data/runs.db".
    if (url.rfind("sqlite:", 0) == 0) {
        std::string path = url.substr(7);
        if (path.empty()) throw StoreError("sqlite: no file given");
        return std::make_unique<SqliteDailyStore>(path);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        // The address is passed on whole, scheme included, because the PostgreSQL client library
        // reads both spellings itself.
        return std::make_unique<PostgresDailyStore>(url);
    }
    throw StoreError("unknown database address (expected sqlite:PATH or postgresql://...)");
}

} // namespace talom::server
