#include "server/core/SqliteStore.h"

#include "server/core/PlayerKey.h"

#include <sqlite3.h>

#include <filesystem>
#include <map>

namespace talom::server {

namespace {

const char* const SchemaSql = R"sql(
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

const char* const RecordColumns = "id, digest, handle, user_name, device_model, map_name, level_name, days, "
                                  "zombies_killed, seq, version, modified";

// One prepared statement, reset after every use.
class Statement {
  public:
    Statement(sqlite3* db, const std::string& sql) : db(db) {
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
            throw StoreError(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int index, std::int64_t value) { Check(sqlite3_bind_int64(stmt, index, value)); }
    void Bind(int index, const std::string& value) {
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
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt, column); }
    std::string Text(int column) const {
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
    return r;
}

} // namespace

class SqliteStore::Connection {
  public:
    explicit Connection(const std::string& path) {
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            std::string message = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw StoreError("sqlite open: " + message);
        }
        sqlite3_busy_timeout(db, 5000);
        Exec("PRAGMA journal_mode=WAL");
        // FULL: an upload answered with success is on disk, even after a power cut.
        Exec("PRAGMA synchronous=FULL");
        // Reads straight from the mapped file and a larger page cache: a lookup among a
        // million players then costs about what it costs among a thousand.
        Exec("PRAGMA mmap_size=1073741824");
        Exec("PRAGMA cache_size=-65536");
    }
    ~Connection() {
        statements.clear();
        sqlite3_close(db);
    }
    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw StoreError("sqlite: " + message);
        }
    }
    // The prepared statement for this SQL, prepared on first use.
    Statement& Prepare(const std::string& sql) {
        auto it = statements.find(sql);
        if (it == statements.end()) it = statements.emplace(sql, std::make_unique<Statement>(db, sql)).first;
        return *it->second;
    }

  private:
    sqlite3* db = nullptr;
    std::map<std::string, std::unique_ptr<Statement>> statements;
};

class SqliteStore::Lease {
  public:
    explicit Lease(SqliteStore& store) : store(store) {
        {
            std::lock_guard lock(store.poolMutex);
            if (!store.readers.empty()) {
                connection = std::move(store.readers.back());
                store.readers.pop_back();
            }
        }
        if (!connection) connection = store.OpenConnection();
    }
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
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    writer = OpenConnection();
    writer->Exec(SchemaSql);
}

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

void SqliteStore::SaveMany(const std::vector<RunToStore>& runs, std::int64_t nowSeconds) {
    std::vector<const RunToStore*> pointers;
    for (const RunToStore& run : runs)
        pointers.push_back(&run);
    CommitBatch(pointers, nowSeconds);
}

std::vector<UploadOutcome> SqliteStore::CommitBatch(const std::vector<const RunToStore*>& runs,
                                                    std::int64_t nowSeconds) {
    std::lock_guard lock(writeMutex);
    writer->Exec("BEGIN IMMEDIATE");
    try {
        std::vector<UploadOutcome> outcomes;
        for (const RunToStore* run : runs)
            outcomes.push_back(SaveLocked(*writer, *run, nowSeconds));
        writer->Exec("COMMIT");
        return outcomes;
    } catch (...) {
        try {
            writer->Exec("ROLLBACK");
        } catch (...) {
        }
        throw;
    }
}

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
    if (exists && run.days < days) return UploadOutcome::Kept;
    std::int64_t version = 1;
    {
        Statement& next = db.Prepare("SELECT COALESCE(MAX(version), 0) + 1 FROM records");
        ResetGuard guard{next};
        if (next.Step()) version = next.Int(0);
    }
    bool scoreChanged = !exists || run.days != days || run.zombiesKilled != zombies;
    Statement& write = exists
                           ? db.Prepare("UPDATE records SET handle = ?1, user_name = ?2, device_model = ?3, "
                                        "map_name = ?4, level_name = ?5, days = ?6, zombies_killed = ?7, "
                                        "seq = ?8, version = ?9, modified = ?10 WHERE id = ?11")
                           : db.Prepare("INSERT INTO records (handle, user_name, device_model, map_name, "
                                        "level_name, days, zombies_killed, seq, version, modified, digest) "
                                        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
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
    write.Step();
    return exists ? UploadOutcome::Replaced : UploadOutcome::Created;
}

std::optional<StoredRecord> SqliteStore::FindByDigest(const std::string& digest) {
    Lease lease(*this);
    Statement& find =
        (*lease).Prepare(std::string("SELECT ") + RecordColumns + " FROM records WHERE digest = ?1");
    ResetGuard guard{find};
    find.Bind(1, digest);
    if (!find.Step()) return std::nullopt;
    return ReadRecord(find);
}

std::vector<StoredRecord> SqliteStore::FindByIds(const std::vector<std::int64_t>& ids) {
    std::vector<StoredRecord> records;
    if (ids.empty()) return records;
    Lease lease(*this);
    Statement& find =
        (*lease).Prepare(std::string("SELECT ") + RecordColumns + " FROM records WHERE id = ?1");
    for (std::int64_t id : ids) {
        ResetGuard guard{find};
        find.Bind(1, id);
        if (find.Step()) records.push_back(ReadRecord(find));
    }
    return records;
}

ChangeFeed SqliteStore::ChangesSince(std::int64_t version, std::size_t limit) {
    Lease lease(*this);
    Statement& changes =
        (*lease).Prepare("SELECT id, days, zombies_killed, seq, version, substr(digest, 1, 16) "
                         "FROM records WHERE version > ?1 ORDER BY version LIMIT ?2");
    ResetGuard guard{changes};
    changes.Bind(1, version);
    changes.Bind(2, static_cast<std::int64_t>(limit));
    // One writer: changes are numbered in commit order, so every one seen is final.
    ChangeFeed feed;
    while (changes.Step()) {
        feed.rows.push_back({changes.Int(0), changes.Int(1), changes.Int(2), changes.Int(3), changes.Int(4),
                             PlayerKey::Prefix(changes.Text(5))});
    }
    return feed;
}

} // namespace talom::server
