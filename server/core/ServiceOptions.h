#pragma once
// The service's settings, from its command line.
#include <optional>
#include <string>
#include <vector>

namespace talom::server {

struct ServiceOptions {
    // "sqlite:PATH" or "postgresql://..."; empty means the SQLite file in the data folder.
    std::string db;
    // A PostgreSQL replica for the reads, if any.
    std::string readDb;
    std::string host = "127.0.0.1";
    int port = 8080;
    // Per-address limits: requests a second on average and the burst allowed (0 = off).
    double readRate = 50;
    double readBurst = 200;
    double uploadRate = 5;
    double uploadBurst = 30;
    // Threads that serve the connections (0: one per core, at most 16). Any number of
    // connections share them; uploads wait for their commit without holding one.
    int threads = 0;
    // Connections open at once. At the limit the longest-idle keep-alive connection is
    // closed to make room; with none idle, the new connection is refused.
    int maxConnections = 10000;
    // Connections one address may hold open (trusted proxies are not limited).
    int maxConnectionsPerAddress = 32;
    // A request's headers and body must arrive within this time, however slowly they
    // trickle in; so must the reply be taken.
    int requestTimeoutMillis = 10000;
    // How long a connection may wait for its next request (or a new one for its first).
    int idleTimeoutMillis = 5000;
    // Peers (proxies, load balancers) whose X-Real-IP header names the client.
    std::vector<std::string> trustedProxies;
    // How long, in milliseconds, the ranking may lag uploads made by other processes.
    int syncMillis = 100;
    // No access log.
    bool quiet = false;
    // The secret the days' seeds are made from: --daily-salt-file, else $TALOM_DAILY_SALT,
    // else the credential "daily-salt" under systemd, else a development value. Every
    // process of one service must have the same.
    std::string dailySalt = DEVELOPMENT_DAILY_SALT;
    static constexpr const char* DEVELOPMENT_DAILY_SALT = "talom-daily-development-salt";

    // Checking uploaded runs by their replays: the talom-verify executable (empty: the one
    // beside the service's), checks at once (0: none are run, they wait in the store), and
    // each check's limits.
    std::string verifier;
    int verifyWorkers = 2;
    int verifyCpuSeconds = 30;
    int verifyMemoryMiB = 512;
    int verifyWallMillis = 60000;

    // Largest request body accepted; longer ones get 413.
    static constexpr std::size_t MAX_BODY_BYTES = 8192;
    // Largest upload body: the form with a replay of 256 KiB in base64, URL-encoded.
    static constexpr std::size_t MAX_UPLOAD_BODY_BYTES = 400 * 1024;

    // The SQLite file used when no --db is given.
    static std::string DefaultDb();
    // The first line of a file that holds a secret (a database URL with its password).
    // Nothing, with `error` set, when the file is missing, empty, or readable by anyone
    // but its owner: a secret others can read is refused, not used.
    static std::optional<std::string> ReadSecretFile(const std::string& path, std::string* error);
    // Reads the command line; nothing, with `error` set, when it is wrong. `--help`
    // gives nothing with `error` empty.
    static std::optional<ServiceOptions> Parse(const std::vector<std::string>& args, std::string* error);
    // The text of --help.
    static std::string Usage();

  private:
    // Fills `db` and `readDb` from their files (given, or systemd's credentials).
    static bool ReadDatabaseFiles(ServiceOptions* options, std::string dbFile, std::string readDbFile,
                                  std::string* error);
};

} // namespace talom::server
