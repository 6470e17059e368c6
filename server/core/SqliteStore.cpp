/*
 * Keeps one row per player digest in a SQLite file, with the state of its replay check. Uploads
 * and check results go through a single writer connection under a mutex, while lookups borrow a
 * pooled connection through a Lease and can run beside it. Each stored run or verdict gives its
 * row the next version number, which is how ChangesSince finds what is new. A run with a replay
 * starts as pending; ClaimJobs lends it out for a time, and FinishJob or ReleaseJob ends the loan,
 * matched by ticket so that a newer upload is not touched by an older check.
 */
#include "server/core/SqliteStore.h"

#include "server/core/PlayerKey.h"

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <set>

namespace talom::server {

namespace {

// An existing table is left as it is, so a new column belongs in ADDED_COLUMNS, not here; a new
// file gets those columns through Migrate as well. The UNIQUE columns also give the indexes that
// serve lookups by digest and by version.
const char* const SCHEMA_SQL = R"sql(
CREATE TABLE IF NOT EXISTS records (
    id INTEGER PRIMARY KEY,
    digest TEXT NOT NULL UNIQUE,
    handle TEXT NOT NULL,
    user_name TEXT NOT NULL,
    device_model TEXT NOT NULL,
    map_name TEXT NOT NULL,
    level_name TEXT NOT NULL,
    days INTEGER NOT NULL,
    zombies_killed INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    version INTEGER NOT NULL UNIQUE,
    modified INTEGER NOT NULL
);
)sql";

// Columns added since the first schema, each with what older rows get. A run stored
// before replays were checked has none: it stays unverified.
const char* const ADDED_COLUMNS[][2] = {
    {"verify_state", "TEXT NOT NULL DEFAULT 'none'"},
    // The public sentence of a rejected run.
    {"verify_reason", "TEXT NOT NULL DEFAULT ''"},
    // The operator's whole reason.
    {"verify_detail", "TEXT NOT NULL DEFAULT ''"},
    // base64: the uploaded replay while its check is pending, the watchable one once the
    // run is verified, nothing otherwise.
    {"replay", "TEXT"},
    // The change number of the upload the pending check belongs to.
    {"ticket", "INTEGER NOT NULL DEFAULT 0"},
    // Unix milliseconds until which a verifier holds the check.
    {"lease_until", "INTEGER NOT NULL DEFAULT 0"},
};

// Run only after the columns are added, since the first index names two of them. That index covers
// pending rows alone, so finding work stays cheap however many records there are.
const char* const INDEX_SQL = R"sql(
CREATE INDEX IF NOT EXISTS records_pending ON records (ticket) WHERE verify_state = 'pending';
CREATE INDEX IF NOT EXISTS records_handle ON records (handle);
)sql";

// ReadRecord reads these by position, so both must change together. The last one is computed: a
// replay still pending is stored but does not count as watchable.
const char* const RECORD_COLUMNS = "id, digest, handle, user_name, device_model, map_name, level_name, days, "
                                   "zombies_killed, seq, version, modified, verify_state, verify_reason, "
                                   "replay IS NOT NULL AND verify_state = 'verified'";

// One prepared statement, reset after every use.
class Statement {
  public:
    // A failed prepare leaves no statement behind, so throwing here, where the destructor will not
    // run, leaks nothing. The flag tells SQLite that the statement will be kept for long.
    Statement(sqlite3* db, const std::string& sql) : db(db) {
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
            throw StoreError(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, while the columns read by Int and Text count from 0.
    void Bind(int index, std::int64_t value) { Check(sqlite3_bind_int64(stmt, index, value)); }
    void BindNull(int index) { Check(sqlite3_bind_null(stmt, index)); }
    void Bind(int index, const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, which callers rely on when they
        // bind a temporary string.
        Check(sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
    }
    // Steps once: true while a row is available.
    bool Step() {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StoreError(std::string("sqlite step: ") + sqlite3_errmsg(db));
    }
    void Reset() {
        // A SELECT left on a row would keep its read transaction open. Its return code only
        // repeats an error that Step has already thrown. Bound values survive a reset, so they are
        // cleared separately and a large replay is not held until the next use.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt, column); }
    std::string Text(int column) const {
        // The text is fetched before its length, so the length is that of the UTF-8 form. NULL
        // reads as an empty string.
        const unsigned char* text = sqlite3_column_text(stmt, column);
        return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, column))
                    : std::string();
    }

  private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw StoreError(std::string("sqlite bind: ") + sqlite3_errmsg(db));
    }
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
};

// Resets a statement however the block is left.
struct ResetGuard {
    Statement& statement;
    ~ResetGuard() { statement.Reset(); }
};

// Fits only a SELECT of RECORD_COLUMNS, with the statement standing on a row.
StoredRecord ReadRecord(const Statement& s) {
    StoredRecord r;
    r.id = s.Int(0);
    r.digest = s.Text(1);
    r.handle = s.Text(2);
    r.userName = s.Text(3);
    r.deviceModel = s.Text(4);
    r.mapName = s.Text(5);
    r.levelName = s.Text(6);
    r.days = s.Int(7);
    r.zombiesKilled = s.Int(8);
    r.seq = s.Int(9);
    r.version = s.Int(10);
    r.modified = s.Int(11);
    r.verifyState = VerifyStateFromName(s.Text(12));
    r.verifyReason = s.Text(13);
    r.watchable = s.Int(14) != 0;
    return r;
}

} // namespace

// The caller owns the handle and must close it; on failure it is closed here before the error is
// thrown.
sqlite3* OpenSqliteFile(const std::string& path) {
    sqlite3* db = nullptr;
    // NOMUTEX drops SQLite's own locking, so a connection must serve one thread at a time:
    // writeMutex ensures that for the writer, a Lease for the readers.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails. It holds the message, which
        // must be copied before the close.
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw StoreError("sqlite open: " + message);
    }
    sqlite3_busy_timeout(db, 5000);
    try {
        // With a write-ahead log, readers go on reading while the writer commits.
        ExecSqlite(db, "PRAGMA journal_mode=WAL");
        // FULL: an upload answered with success is on disk, even after a power cut.
        ExecSqlite(db, "PRAGMA synchronous=FULL");
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

// Any rows the SQL returns are dropped. SQLite allocates the error text, so it is copied and freed
// before the throw.
void ExecSqlite(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw StoreError("sqlite: " + message);
    }
}

class SqliteStore::Connection {
  public:
    explicit Connection(const std::string& path) : db(OpenSqliteFile(path)) {
        // Reads straight from the mapped file and a larger page cache: a lookup among a
        // million players then costs about what it costs among a thousand.
        Exec("PRAGMA mmap_size=1073741824");
        // A negative size counts KiB: 65536 KiB is 64 MiB for each connection, readers included.
        Exec("PRAGMA cache_size=-65536");
    }
    // Rows the last statement changed.
    int Changes() const { return sqlite3_changes(db); }
    ~Connection() {
        // The statements must be finalized first, as sqlite3_close refuses to close a connection
        // that still has some.
        statements.clear();
        sqlite3_close(db);
    }
    void Exec(const char* sql) { ExecSqlite(db, sql); }
    // The prepared statement for this SQL, prepared on first use.
    Statement& Prepare(const std::string& sql) {
        // The SQL text is the key, so values should be bound, not written into it, or the map
        // would keep growing. The same text returns the same Statement, so one use must be over
        // before the next begins.
        auto it = statements.find(sql);
        if (it == statements.end()) it = statements.emplace(sql, std::make_unique<Statement>(db, sql)).first;
        return *it->second;
    }

  private:
    sqlite3* db = nullptr;
    std::map<std::string, std::unique_ptr<Statement>> statements;
};

// Lends a reader connection for the length of a scope. The pool starts empty and grows to the
// largest number of leases held at once; returned connections stay open with their prepared
// statements.
class SqliteStore::Lease {
  public:
    explicit Lease(SqliteStore& store) : store(store) {
        {
            // The mutex covers only taking from the pool. Opening a file is slow and happens
            // outside it.
            std::lock_guard lock(store.poolMutex);
            if (!store.readers.empty()) {
                connection = std::move(store.readers.back());
                store.readers.pop_back();
            }
        }
        if (!connection) connection = store.OpenConnection();
    }
    // Runs only if the constructor finished, so no null connection enters the pool.
    ~Lease() {
        std::lock_guard lock(store.poolMutex);
        store.readers.push_back(std::move(connection));
    }
    Connection& operator*() { return *connection; }

  private:
    SqliteStore& store;
    std::unique_ptr<Connection> connection;
};

SqliteStore::SqliteStore(const std::string& path)
    : path(path), group([this](const std::vector<const RunToStore*>& runs, std::int64_t nowSeconds) {
          return CommitBatch(runs, nowSeconds);
      }) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // An error here is not reported on its own: if the folder is missing, opening the file fails
    // next and throws. A bare file name has no parent folder to create.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    writer = OpenConnection();
    writer->Exec(SCHEMA_SQL);
    Migrate();
}

// Adds only the columns that are missing, so running it on an up-to-date file changes nothing.
void SqliteStore::Migrate() {
    std::set<std::string> have;
    {
        // The inner block ends this SELECT before the table it describes is altered.
        Statement& columns = writer->Prepare("SELECT name FROM pragma_table_info('records')");
        ResetGuard guard{columns};
        while (columns.Step())
            have.insert(columns.Text(0));
    }
    for (const auto& [name, type] : ADDED_COLUMNS) {
        if (!have.count(name))
            writer->Exec(("ALTER TABLE records ADD COLUMN " + std::string(name) + " " + type).c_str());
    }
    writer->Exec(INDEX_SQL);
}

// Defined here because destroying the owned connections needs the full Connection type.
SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore::Connection> SqliteStore::OpenConnection() {
    return std::make_unique<Connection>(path);
}

UploadOutcome SqliteStore::Save(const RunToStore& run, std::int64_t nowSeconds) {
    return group.Save(run, nowSeconds);
}

void SqliteStore::SaveAsync(RunToStore run, std::int64_t nowSeconds, SaveDone done) {
    group.Submit(std::move(run), nowSeconds, std::move(done));
}

// Bypasses the group and commits on the calling thread in one transaction: either all the runs are
// handled or, on an exception, none is stored.
void SqliteStore::SaveMany(const std::vector<RunToStore>& runs, std::int64_t nowSeconds) {
    std::vector<const RunToStore*> pointers;
    for (const RunToStore& run : runs)
        pointers.push_back(&run);
    CommitBatch(pointers, nowSeconds);
}

// The mutex orders the threads of this process, BEGIN IMMEDIATE the processes. `work` must return
// a value and must not start another write transaction, which SQLite does not nest.
template <typename F> auto SqliteStore::InWriteTransaction(F&& work) -> decltype(work()) {
    std::lock_guard lock(writeMutex);
    // The writer's transaction: another process on the same file waits for it.
    writer->Exec("BEGIN IMMEDIATE");
    try {
        auto result = work();
        // By now the guards inside `work` have reset their statements. The commit is within the
        // try, so a failed one is rolled back too.
        writer->Exec("COMMIT");
        return result;
    } catch (...) {
        // SQLite may already have rolled back by itself, which makes this fail. That second error
        // is swallowed so the caller gets the first.
        try {
            writer->Exec("ROLLBACK");
        } catch (...) {
        }
        throw;
    }
}

// Outcomes stand in the order of the runs. Two runs of one player in a batch are compared in turn,
// the second against what the first stored. A run that throws undoes the whole batch.
std::vector<UploadOutcome> SqliteStore::CommitBatch(const std::vector<const RunToStore*>& runs,
                                                    std::int64_t nowSeconds) {
    return InWriteTransaction([&] {
        std::vector<UploadOutcome> outcomes;
        for (const RunToStore* run : runs)
            outcomes.push_back(SaveLocked(*writer, *run, nowSeconds));
        return outcomes;
    });
}

// Must run inside a write transaction: the lookup, the version number and the write belong
// together.
UploadOutcome SqliteStore::SaveLocked(Connection& db, const RunToStore& run, std::int64_t nowSeconds) {
    std::int64_t id = 0, days = 0, zombies = 0, seq = 0;
    bool exists = false;
    {
        Statement& find = db.Prepare("SELECT id, days, zombies_killed, seq FROM records WHERE digest = ?1");
        ResetGuard guard{find};
        find.Bind(1, run.digest);
        if (find.Step()) {
            exists = true;
            id = find.Int(0);
            days = find.Int(1);
            zombies = find.Int(2);
            seq = find.Int(3);
        }
    }
    // Only fewer days lose. Against a stored 12 days and 300 kills, a run of 11 days is kept out,
    // while 12 days with 250 kills replaces it.
    if (exists && run.days < days) return UploadOutcome::Kept;
    std::int64_t version = 1;
    {
        // Nobody else can write until the commit, so the number is free. An empty table gives 0 +
        // 1 = 1.
        Statement& next = db.Prepare("SELECT COALESCE(MAX(version), 0) + 1 FROM records");
        ResetGuard guard{next};
        if (next.Step()) version = next.Int(0);
    }
    // A replacement with the same score keeps its `seq`: with seq 5 stored and 9 the next version,
    // it ends with seq 5 and version 9, while a changed score gets 9 for both.
    bool scoreChanged = !exists || run.days != days || run.zombiesKilled != zombies;
    // Both statements share their parameter numbers except ?11, which is the row's id or the new
    // digest. The version doubles as the ticket, so a check claimed for the earlier run no longer
    // matches the row.
    Statement& write =
        exists ? db.Prepare("UPDATE records SET handle = ?1, user_name = ?2, device_model = ?3, "
                            "map_name = ?4, level_name = ?5, days = ?6, zombies_killed = ?7, "
                            "seq = ?8, version = ?9, modified = ?10, verify_state = ?12, "
                            "verify_reason = '', verify_detail = '', replay = ?13, ticket = ?9, "
                            "lease_until = 0 WHERE id = ?11")
               : db.Prepare("INSERT INTO records (handle, user_name, device_model, map_name, "
                            "level_name, days, zombies_killed, seq, version, modified, digest, "
                            "verify_state, replay, ticket) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?9)");
    ResetGuard guard{write};
    write.Bind(1, run.handle);
    write.Bind(2, run.userName);
    write.Bind(3, run.deviceModel);
    write.Bind(4, run.mapName);
    write.Bind(5, run.levelName);
    write.Bind(6, run.days);
    write.Bind(7, run.zombiesKilled);
    write.Bind(8, scoreChanged ? version : seq);
    write.Bind(9, version);
    write.Bind(10, nowSeconds);
    if (exists) {
        write.Bind(11, id);
    } else {
        write.Bind(11, run.digest);
    }
    // A run with a replay waits for its check; one without stays unverified. Either way a
    // check still pending for the run it replaces is dropped with it.
    write.Bind(12,
               std::string(VerifyStateName(run.replay.empty() ? VerifyState::None : VerifyState::Pending)));
    if (run.replay.empty()) {
        write.BindNull(13);
    } else {
        write.Bind(13, run.replay);
    }
    write.Step();
    return exists ? UploadOutcome::Replaced : UploadOutcome::Created;
}

std::optional<StoredRecord> SqliteStore::FindByDigest(const std::string& digest) {
    Lease lease(*this);
    Statement& find =
        (*lease).Prepare(std::string("SELECT ") + RECORD_COLUMNS + " FROM records WHERE digest = ?1");
    // Declared after the lease, so it is destroyed first: the statement is reset before its
    // connection returns to the pool.
    ResetGuard guard{find};
    find.Bind(1, digest);
    if (!find.Step()) return std::nullopt;
    return ReadRecord(find);
}

// Ids without a row are skipped, so the result can be shorter than `ids` and must be matched by
// id, not by position.
std::vector<StoredRecord> SqliteStore::FindByIds(const std::vector<std::int64_t>& ids) {
    std::vector<StoredRecord> records;
    if (ids.empty()) return records;
    Lease lease(*this);
    Statement& find =
        (*lease).Prepare(std::string("SELECT ") + RECORD_COLUMNS + " FROM records WHERE id = ?1");
    for (std::int64_t id : ids) {
        ResetGuard guard{find};
        find.Bind(1, id);
        if (find.Step()) records.push_back(ReadRecord(find));
    }
    return records;
}

// Rows come in version order, so a caller can go on from the last version received when `limit`
// cuts the list. A row holds only its latest version: changed as 7 and again as 9, it appears
// once, as 9.
ChangeFeed SqliteStore::ChangesSince(std::int64_t version, std::size_t limit) {
    Lease lease(*this);
    Statement& changes = (*lease).Prepare(
        "SELECT id, days, zombies_killed, seq, version, substr(digest, 1, 16), "
        "verify_state = 'verified' FROM records WHERE version > ?1 ORDER BY version LIMIT ?2");
    ResetGuard guard{changes};
    changes.Bind(1, version);
    changes.Bind(2, static_cast<std::int64_t>(limit));
    // One writer: changes are numbered in commit order, so every one seen is final.
    ChangeFeed feed;
    while (changes.Step()) {
        feed.rows.push_back({changes.Int(0), changes.Int(1), changes.Int(2), changes.Int(3), changes.Int(4),
                             PlayerKey::Prefix(changes.Text(5)), changes.Int(6) != 0});
    }
    return feed;
}

// Takes the oldest tickets first and holds each until now plus the lease. Claimed at 1000 for 500,
// a job is withheld at 1499 and offered again at 1500, so one whose verifier died is not lost.
std::vector<VerifyJob> SqliteStore::ClaimJobs(std::int64_t nowMillis, std::int64_t leaseMillis,
                                              std::size_t most) {
    // In one write transaction, so a job goes to one claim only, of whichever process.
    return InWriteTransaction([&] {
        std::vector<VerifyJob> jobs;
        {
            // All jobs are read and the SELECT reset before any row is updated, as the updates
            // change the very column it filters on.
            Statement& find = writer->Prepare(
                "SELECT id, ticket, digest, days, zombies_killed, replay FROM records "
                "WHERE verify_state = 'pending' AND lease_until <= ?1 ORDER BY ticket LIMIT ?2");
            ResetGuard guard{find};
            find.Bind(1, nowMillis);
            find.Bind(2, static_cast<std::int64_t>(most));
            while (find.Step())
                jobs.push_back(
                    {find.Int(0), find.Int(1), find.Text(2), find.Int(3), find.Int(4), find.Text(5), {}});
        }
        Statement& hold =
            writer->Prepare("UPDATE records SET lease_until = ?1 WHERE id = ?2 AND ticket = ?3");
        for (const VerifyJob& job : jobs) {
            ResetGuard guard{hold};
            hold.Bind(1, nowMillis + leaseMillis);
            hold.Bind(2, job.id);
            hold.Bind(3, job.ticket);
            hold.Step();
        }
        return jobs;
    });
}

// Returns true only if the verdict was stored. If the player uploaded again meanwhile, the ticket
// differs and nothing changes; a second verdict for the same job fails too, as the row is no
// longer pending. An expired lease alone does not void the verdict.
bool SqliteStore::FinishJob(const VerifyJob& job, const VerifyVerdict& verdict) {
    return InWriteTransaction([&] {
        // The verdict takes a version of its own so that ChangesSince reports the row again. `seq`
        // and `ticket` stay as they were.
        std::int64_t version = 1;
        {
            Statement& next = writer->Prepare("SELECT COALESCE(MAX(version), 0) + 1 FROM records");
            ResetGuard guard{next};
            if (next.Step()) version = next.Int(0);
        }
        Statement& write = writer->Prepare(
            "UPDATE records SET verify_state = ?1, verify_reason = ?2, verify_detail = ?3, replay = ?4, "
            "lease_until = 0, version = ?5 WHERE id = ?6 AND ticket = ?7 AND verify_state = 'pending'");
        ResetGuard guard{write};
        write.Bind(1, std::string(VerifyStateName(verdict.state)));
        write.Bind(2, verdict.reason);
        write.Bind(3, verdict.detail);
        // Rejected: the uploaded replay (with the player's identifier in it) is dropped.
        if (verdict.state == VerifyState::Verified && !verdict.blanked.empty()) {
            write.Bind(4, verdict.blanked);
        } else {
            write.BindNull(4);
        }
        write.Bind(5, version);
        write.Bind(6, job.id);
        write.Bind(7, job.ticket);
        write.Step();
        // Counts the UPDATE just run, so no other write may come between. It is 0 when the WHERE
        // clause matched nothing.
        return writer->Changes() == 1;
    });
}

// Gives a job back unchecked: a lease of 0 lies in the past, so the next claim may take it at
// once. No version is spent, as nothing ChangesSince reports has changed. A single UPDATE commits
// by itself and needs only the mutex.
void SqliteStore::ReleaseJob(const VerifyJob& job) {
    std::lock_guard lock(writeMutex);
    Statement& release = writer->Prepare(
        "UPDATE records SET lease_until = 0 WHERE id = ?1 AND ticket = ?2 AND verify_state = 'pending'");
    ResetGuard guard{release};
    release.Bind(1, job.id);
    release.Bind(2, job.ticket);
    release.Step();
}

std::optional<std::string> SqliteStore::FindReplay(const std::string& handle) {
    Lease lease(*this);
    // The state test matters: while a check is pending, the same column holds the replay as
    // uploaded, which must not be given out.
    Statement& find = (*lease).Prepare(
        "SELECT replay FROM records WHERE handle = ?1 AND verify_state = 'verified' AND replay IS NOT NULL");
    ResetGuard guard{find};
    find.Bind(1, handle);
    if (!find.Step()) return std::nullopt;
    return find.Text(0);
}

// An unknown digest and a run without a detail both give an empty string.
std::string SqliteStore::VerifyDetail(const std::string& digest) {
    Lease lease(*this);
    Statement& find = (*lease).Prepare("SELECT verify_detail FROM records WHERE digest = ?1");
    ResetGuard guard{find};
    find.Bind(1, digest);
    return find.Step() ? find.Text(0) : std::string();
}

} // namespace talom::server
