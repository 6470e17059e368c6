/*
 * Turns the command line, a few environment variables and files holding secrets into one
 * ServiceOptions, or into an error text. Parse walks the arguments once, writing most values
 * straight into the options but keeping file names aside. Only after the walk are those files
 * read, the salt chosen and an empty database filled with the default, because each of these steps
 * must know everything that was given. The small parsers above it report plain success or failure,
 * and Parse words the message.
 */
#include "server/core/ServiceOptions.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdlib>
#include <fstream>

namespace talom::server {

namespace {

// The whole text must be the number: "2.5" passes, while "5x" stops before the x and "-1" fails
// the sign test. from_chars ignores the locale and takes no leading blank or plus sign.
bool ParseNumber(const std::string& text, double* out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size() && *out >= 0;
}

// Both bounds are allowed values. The number is stored before the range test, so after a failure
// `out` may hold it: "70000" as a port is written, then refused against 65535. Callers must drop
// the options on false, as Parse does.
bool ParseInt(const std::string& text, int low, int high, int* out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size() && *out >= low && *out <= high;
}

// Seconds, possibly with a fraction, as milliseconds.
bool ParseSeconds(const std::string& text, int* millis) {
    // Parsed into a local, so `millis` stays untouched when the text is refused here.
    double seconds = 0;
    // The upper bound also keeps the product well inside an int: 3600 seconds make 3600000.
    if (!ParseNumber(text, &seconds) || seconds <= 0 || seconds > 3600) return false;
    *millis = static_cast<int>(seconds * 1000 + 0.5); // NOLINT(bugprone-incorrect-roundings): positive
    // A tiny positive value can still round to nothing: 0.0004 s becomes 0.4 + 0.5 = 0.9, cut to
    // 0, and is refused.
    return *millis > 0;
}

// Splits at the last colon, since an IPv6 host has colons of its own: "[::1]:8080" gives host
// "::1" and port 8080. A text without a colon, or with nothing before it, is refused.
bool ParseListen(const std::string& text, ServiceOptions* options) {
    std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string host = text.substr(0, colon);
    // The brackets only separate an IPv6 address from its port, so they are not kept in the host.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    options->host = host;
    return ParseInt(text.substr(colon + 1), 0, 65535, &options->port);
}

} // namespace

// The file names are taken by value because the credential lookup fills them in when the command
// line gave none. A file that was named or found but cannot be used fails the start; it is not
// passed over for the default.
bool ServiceOptions::ReadDatabaseFiles(ServiceOptions* options, std::string dbFile, std::string readDbFile,
                                       std::string* error) {
    if (!dbFile.empty() && !options->db.empty()) {
        *error = "give --db or --db-file, not both";
        return false;
    }
    if (!readDbFile.empty() && !options->readDb.empty()) {
        *error = "give --read-db or --read-db-file, not both";
        return false;
    }
    // systemd's LoadCredential= puts the credentials in a folder only the service can read.
    const char* credentials = std::getenv("CREDENTIALS_DIRECTORY");
    // Both credentials are considered only when the main database was not given. With an explicit
    // --db, a "read-db" credential is therefore ignored too, so a replica is not paired with some
    // other database.
    if (dbFile.empty() && options->db.empty() && credentials && *credentials) {
        std::string folder = credentials;
        struct stat info {};
        // Only tests that the credential exists, as having none is no error. ReadSecretFile does
        // the real checks later.
        if (::stat((folder + "/db").c_str(), &info) == 0) dbFile = folder + "/db";
        if (readDbFile.empty() && options->readDb.empty() &&
            ::stat((folder + "/read-db").c_str(), &info) == 0) {
            readDbFile = folder + "/read-db";
        }
    }
    // The pairs hold pointers, so writing through the loop's copies reaches the options
    // themselves.
    for (auto [file, url] : {std::pair{&dbFile, &options->db}, std::pair{&readDbFile, &options->readDb}}) {
        if (file->empty()) continue;
        std::optional<std::string> secret = ReadSecretFile(*file, error);
        if (!secret) return false;
        *url = *secret;
    }
    return true;
}

// Only builds the text and creates no folder. A variable that is set but empty counts as unset:
// with XDG_DATA_HOME empty and HOME=/srv/x the result is
// "sqlite:/srv/x/.local/share/talom/leaderboard.sqlite".
std::string ServiceOptions::DefaultDb() {
    std::string folder;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        folder = std::string(xdg) + "/talom";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = std::string(home) + "/.local/share/talom";
    } else {
        folder = ".";
    }
    return "sqlite:" + folder + "/leaderboard.sqlite";
}

std::optional<std::string> ServiceOptions::ReadSecretFile(const std::string& path, std::string* error) {
    struct stat info {};
    // stat follows symbolic links, so the type and mode tested are those of the file pointed to.
    // Folders, pipes and devices are refused.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = "cannot read " + path;
        return std::nullopt;
    }
    // Any single permission bit for group or others is enough to refuse: 0640 leaves 0040 under
    // the mask, while 0600 and 0400 leave nothing.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        *error = path + " is open to other users: make it readable by the service alone (chmod 600)";
        return std::nullopt;
    }
    std::ifstream file(path);
    std::string line;
    // A failed open or read leaves the line empty, which the test below turns into an error.
    if (!file || !std::getline(file, line)) line.clear();
    // getline removes only the newline. A carriage return or blank left at the end would become
    // part of the password or salt; leading blanks are kept.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    if (line.empty()) {
        *error = path + " is empty";
        return std::nullopt;
    }
    return line;
}

// Written by hand: a default changed in the struct, or an option added to Parse, must be changed
// here as well.
std::string ServiceOptions::Usage() {
    return "Usage: talom-leaderboard [options]\n"
           "The Talom leaderboard service.\n\n"
           "  --db sqlite:PATH | postgresql://...  where records are kept\n"
           "                         (default: leaderboard.sqlite in $XDG_DATA_HOME/talom\n"
           "                         or ~/.local/share/talom)\n"
           "  --read-db postgresql://...  a replica for the reads (PostgreSQL only)\n"
           "  --db-file FILE         read the --db URL from the first line of FILE, which only\n"
           "                         the service may read (keeps a password off the command line)\n"
           "  --read-db-file FILE    the same for --read-db\n"
           "                         Under systemd, the credentials \"db\" and \"read-db\"\n"
           "                         (LoadCredential=) are read when neither --db nor --db-file is given\n"
           "  --listen ADDR:PORT     address to answer on (default 127.0.0.1:8080; port 0 picks one)\n"
           "  --read-rate N          GETs a second per address, on average (default 50, 0 = no limit)\n"
           "  --read-burst N         GETs an address may send at once (default 200)\n"
           "  --upload-rate N        uploads a second per address (default 5, 0 = no limit)\n"
           "  --upload-burst N       uploads an address may send at once (default 30)\n"
           "  --threads N            threads serving connections (default: one per core, at most 16)\n"
           "  --max-connections N    connections open at once; at the limit the longest-idle\n"
           "                         one is closed first (default 10000)\n"
           "  --max-per-address N    connections one address may hold (default 32; trusted\n"
           "                         proxies are not limited)\n"
           "  --request-timeout S    seconds a request's headers and body may take to arrive,\n"
           "                         and the reply to be taken (default 10)\n"
           "  --idle-timeout S       seconds a connection may wait for its next request (default 5)\n"
           "  --daily-salt-file FILE the secret the daily seeds are made from (else $TALOM_DAILY_SALT,\n"
           "                         or the credential \"daily-salt\"; a development value otherwise)\n"
           "  --trust-proxy          take the client address from X-Real-IP when the\n"
           "                         connection comes from loopback (nginx on the same host)\n"
           "  --trusted-proxy ADDR   the same for a proxy or load balancer at ADDR (repeatable)\n"
           "  --sync-ms N            how long the ranking may lag other processes' uploads (default 100)\n"
           "  --quiet                no access log\n"
           "  --verifier PATH        the talom-verify that checks uploaded replays (default: the\n"
           "                         one beside this executable)\n"
           "  --verify-workers N     replays checked at once (default 2; 0 checks none, they wait)\n"
           "  --verify-cpu S         CPU seconds one check may use (default 30)\n"
           "  --verify-memory-mib N  address space of one check, in MiB (default 512)\n"
           "  --verify-timeout S     wall-clock seconds one check may take (default 60)\n"
           "  --help                 this text\n";
}

// An empty result with an empty `error` means help was asked for, so every refusal has to set a
// text. A repeated option overrides the earlier one, except the proxy options, which add to the
// list.
std::optional<ServiceOptions> ServiceOptions::Parse(const std::vector<std::string>& args,
                                                    std::string* error) {
    ServiceOptions options;
    error->clear();
    std::string dbFile, readDbFile, saltFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, even one starting with "--", and moves
        // `i` so the loop does not read it as an option. `a` still refers to the option itself, so
        // messages name the right one.
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size()) {
                *error = a + " needs a value";
                return false;
            }
            *out = args[++i];
            return true;
        };
        std::string v;
        bool ok = true;
        if (a == "--help" || a == "-h") {
            // Stops at once: arguments after --help are not looked at, but a bad one before it has
            // already been reported.
            return std::nullopt;
        } else if (a == "--db") {
            ok = value(&options.db);
        } else if (a == "--read-db") {
            ok = value(&options.readDb);
        } else if (a == "--db-file") {
            ok = value(&dbFile);
        } else if (a == "--read-db-file") {
            ok = value(&readDbFile);
        } else if (a == "--listen") {
            ok = value(&v) && ParseListen(v, &options);
        } else if (a == "--read-rate") {
            ok = value(&v) && ParseNumber(v, &options.readRate);
        } else if (a == "--read-burst") {
            ok = value(&v) && ParseNumber(v, &options.readBurst);
        } else if (a == "--upload-rate") {
            ok = value(&v) && ParseNumber(v, &options.uploadRate);
        } else if (a == "--upload-burst") {
            ok = value(&v) && ParseNumber(v, &options.uploadBurst);
        } else if (a == "--threads") {
            ok = value(&v) && ParseInt(v, 1, 256, &options.threads);
        } else if (a == "--max-connections") {
            ok = value(&v) && ParseInt(v, 1, 1000000, &options.maxConnections);
        } else if (a == "--max-per-address") {
            ok = value(&v) && ParseInt(v, 1, 1000000, &options.maxConnectionsPerAddress);
        } else if (a == "--request-timeout") {
            ok = value(&v) && ParseSeconds(v, &options.requestTimeoutMillis);
        } else if (a == "--idle-timeout") {
            ok = value(&v) && ParseSeconds(v, &options.idleTimeoutMillis);
        } else if (a == "--sync-ms") {
            ok = value(&v) && ParseInt(v, 0, 60000, &options.syncMillis);
        } else if (a == "--trust-proxy") {
            // Loopback has one address for IPv4 and one for IPv6, and the proxy may connect over
            // either.
            options.trustedProxies.push_back("127.0.0.1");
            options.trustedProxies.push_back("::1");
        } else if (a == "--trusted-proxy") {
            ok = value(&v);
            if (ok) options.trustedProxies.push_back(v);
        } else if (a == "--daily-salt-file") {
            ok = value(&saltFile);
        } else if (a == "--quiet") {
            options.quiet = true;
        } else if (a == "--verifier") {
            // An empty path is refused because an empty field already means the default verifier.
            ok = value(&options.verifier) && !options.verifier.empty();
        } else if (a == "--verify-workers") {
            ok = value(&v) && ParseInt(v, 0, 256, &options.verifyWorkers);
        } else if (a == "--verify-cpu") {
            ok = value(&v) && ParseInt(v, 1, 3600, &options.verifyCpuSeconds);
        } else if (a == "--verify-memory-mib") {
            ok = value(&v) && ParseInt(v, 32, 65536, &options.verifyMemoryMiB);
        } else if (a == "--verify-timeout") {
            ok = value(&v) && ParseSeconds(v, &options.verifyWallMillis);
        } else {
            *error = "unknown option " + a;
            return std::nullopt;
        }
        if (!ok) {
            // A missing value has set its own text, which is kept. Otherwise a parser refused the
            // value: "--threads 0" gives "bad value for --threads: 0".
            if (error->empty()) *error = "bad value for " + a + ": " + v;
            return std::nullopt;
        }
    }
    if (!ReadDatabaseFiles(&options, dbFile, readDbFile, error)) return std::nullopt;
    const char* credentials = std::getenv("CREDENTIALS_DIRECTORY");
    const char* salt = std::getenv("TALOM_DAILY_SALT");
    struct stat info {};
    // The credential is the last resort: a salt file or a non-empty variable keeps this test from
    // passing, and the variable is then used below.
    if (saltFile.empty() && !(salt && *salt) && credentials && *credentials &&
        ::stat((std::string(credentials) + "/daily-salt").c_str(), &info) == 0) {
        saltFile = std::string(credentials) + "/daily-salt";
    }
    if (!saltFile.empty()) {
        std::optional<std::string> secret = ReadSecretFile(saltFile, error);
        // A salt file that cannot be used ends the start, as falling back would quietly give this
        // process other seeds than its peers.
        if (!secret) return std::nullopt;
        options.dailySalt = *secret;
    } else if (salt && *salt) {
        options.dailySalt = salt;
    }
    // Must follow ReadDatabaseFiles, which takes a non-empty `db` for the operator's choice, and
    // precede the next test, which has to see the default as SQLite too.
    if (options.db.empty()) options.db = DefaultDb();
    if (!options.readDb.empty() && options.db.rfind("sqlite:", 0) == 0) {
        *error = "--read-db needs a PostgreSQL --db";
        return std::nullopt;
    }
    return options;
}

} // namespace talom::server
