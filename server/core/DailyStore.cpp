// The days' boards in SQLite and in PostgreSQL: one table, one row per player and day,
// kept in the same database as the leaderboard's records.
#include "server/core/Daily.h"

#include <pqxx/pqxx>
#include <sqlite3.h>

#include <filesystem>
#include <mutex>

namespace talom::server {

namespace {

// The columns of a board row, in the order both stores read them.
const char* const DailyColumns =
    "id, digest, handle, user_name, device_model, map_name, level_name, days, zombies_killed, modified";

// The board's order: most days, then most kills, then the earlier upload (the smaller id).
const char* const DailyOrder = "ORDER BY days DESC, zombies_killed DESC, id ASC";

class SqliteDailyStore : public DailyStore {
  public:
    explicit SqliteDailyStore(const std::string& path) {
        std::error_code ec;
        std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            std::string message = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw StoreError("sqlite open: " + message);
        }
        sqlite3_busy_timeout(db, 5000);
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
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
    }
    ~SqliteDailyStore() override { sqlite3_close(db); }

    bool SaveFirst(const std::string& date, const RunToStore& run, const std::string& replayBase64,
                   std::int64_t nowSeconds) override {
        std::lock_guard lock(mutex);
        sqlite3_stmt* s =
            Prepare("INSERT INTO daily_runs (date, digest, handle, user_name, device_model, map_name, "
                    "level_name, days, zombies_killed, modified, replay) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11) "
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
        int rc = sqlite3_step(s);
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) throw StoreError(std::string("sqlite daily insert: ") + sqlite3_errmsg(db));
        return sqlite3_changes(db) == 1;
    }

    std::vector<DailyRow> Page(const std::string& date, std::int64_t offset, std::int64_t limit) override {
        std::lock_guard lock(mutex);
        sqlite3_stmt* s = Prepare(std::string("SELECT ") + DailyColumns +
                                  " FROM daily_runs WHERE date = ?1 " + DailyOrder + " LIMIT ?2 OFFSET ?3");
        Text(s, 1, date);
        sqlite3_bind_int64(s, 2, limit);
        sqlite3_bind_int64(s, 3, offset);
        std::vector<DailyRow> rows;
        int rc;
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
            row.rank = offset + static_cast<std::int64_t>(rows.size()) + 1;
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) throw StoreError(std::string("sqlite daily page: ") + sqlite3_errmsg(db));
        return rows;
    }

  private:
    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw StoreError("sqlite: " + message);
        }
    }
    sqlite3_stmt* Prepare(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw StoreError(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
        return s;
    }
    static void Text(sqlite3_stmt* s, int index, const std::string& value) {
        sqlite3_bind_text(s, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    static std::string Column(sqlite3_stmt* s, int column) {
        const unsigned char* text = sqlite3_column_text(s, column);
        return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, column)) : "";
    }

    sqlite3* db = nullptr;
    std::mutex mutex;
};

// Only the one creating the table holds this advisory lock.
constexpr long long DailySchemaLockKey = 7317240102;

class PostgresDailyStore : public DailyStore {
  public:
    explicit PostgresDailyStore(const std::string& url) : url(url) {
        Guarded([&](pqxx::connection& c) {
            pqxx::work w(c);
            // A service role without DDL rights works on a schema made from deploy/schema.sql.
            if (w.exec("SELECT to_regclass('talom_daily_runs') IS NULL")[0][0].as<bool>()) {
                w.exec("SELECT pg_advisory_xact_lock(" + std::to_string(DailySchemaLockKey) + ")");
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
            }
            w.commit();
            return 0;
        });
    }

    bool SaveFirst(const std::string& date, const RunToStore& run, const std::string& replayBase64,
                   std::int64_t nowSeconds) override {
        return Guarded([&](pqxx::connection& c) {
            pqxx::work w(c);
            pqxx::result r = w.exec_params(
                "INSERT INTO talom_daily_runs (date, digest, handle, user_name, device_model, map_name, "
                "level_name, days, zombies_killed, modified, replay) "
                "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) "
                "ON CONFLICT (date, digest) DO NOTHING RETURNING id",
                date, run.digest, run.handle, run.userName, run.deviceModel, run.mapName, run.levelName,
                run.days, run.zombiesKilled, nowSeconds, replayBase64);
            w.commit();
            return !r.empty();
        });
    }

    std::vector<DailyRow> Page(const std::string& date, std::int64_t offset, std::int64_t limit) override {
        return Guarded([&](pqxx::connection& c) {
            pqxx::work w(c);
            pqxx::result result = w.exec_params(std::string("SELECT ") + DailyColumns +
                                                    " FROM talom_daily_runs WHERE date = $1 " + DailyOrder +
                                                    " LIMIT $2 OFFSET $3",
                                                date, limit, offset);
            w.commit();
            std::vector<DailyRow> rows;
            for (const pqxx::row& row : result) {
                DailyRow d;
                StoredRecord& r = d.record;
                r.id = row[0].as<std::int64_t>();
                r.digest = row[1].as<std::string>();
                r.handle = row[2].as<std::string>();
                r.userName = row[3].as<std::string>();
                r.deviceModel = row[4].as<std::string>();
                r.mapName = row[5].as<std::string>();
                r.levelName = row[6].as<std::string>();
                r.days = row[7].as<std::int64_t>();
                r.zombiesKilled = row[8].as<std::int64_t>();
                r.modified = row[9].as<std::int64_t>();
                d.rank = offset + static_cast<std::int64_t>(rows.size()) + 1;
                rows.push_back(std::move(d));
            }
            return rows;
        });
    }

  private:
    // Runs `f` on the store's connection (opened again when it broke); the library's
    // errors come out as StoreError.
    template <typename F> auto Guarded(F&& f) -> decltype(f(std::declval<pqxx::connection&>())) {
        std::lock_guard lock(mutex);
        try {
            if (!connection || !connection->is_open()) connection = std::make_unique<pqxx::connection>(url);
            return f(*connection);
        } catch (const StoreError&) {
            throw;
        } catch (const std::exception& e) {
            connection.reset();
            throw StoreError(std::string("postgresql daily: ") + e.what());
        }
    }

    std::string url;
    std::mutex mutex;
    std::unique_ptr<pqxx::connection> connection;
};

} // namespace

std::unique_ptr<DailyStore> DailyStore::Open(const std::string& url) {
    if (url.rfind("sqlite:", 0) == 0) {
        std::string path = url.substr(7);
        if (path.empty()) throw StoreError("sqlite: no file given");
        return std::make_unique<SqliteDailyStore>(path);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        return std::make_unique<PostgresDailyStore>(url);
    }
    throw StoreError("unknown database address (expected sqlite:PATH or postgresql://...)");
}

} // namespace talom::server
