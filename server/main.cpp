// talom-leaderboard: the leaderboard web service the game uploads runs to.
#include "server/core/HttpService.h"
#include "server/core/Leaderboard.h"
#include "server/core/ServiceOptions.h"
#include "server/core/Store.h"
#include "server/core/VerifyPool.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <mutex>
#include <thread>

namespace {

// SIGINT and SIGTERM, blocked in every thread and taken by one waiting thread instead.
sigset_t StopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

} // namespace

int main(int argc, char** argv) {
    using namespace talom::server;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<ServiceOptions> options = ServiceOptions::Parse(args, &error);
    if (!options) {
        if (error.empty()) {
            std::cout << ServiceOptions::Usage();
            return 0;
        }
        std::cerr << "talom-leaderboard: " << error << "\n" << ServiceOptions::Usage();
        return 2;
    }
    sigset_t stopSignals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Lines go to standard error a block at a time.
    std::mutex logMutex;
    auto write = [&logMutex](const std::string& lines) {
        std::lock_guard lock(logMutex);
        for (std::size_t done = 0; done < lines.size();) {
            ssize_t n = ::write(STDERR_FILENO, lines.data() + done, lines.size() - done);
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
    };
    auto log = [&write](const std::string& line) { write(line + "\n"); };
    try {
        std::unique_ptr<Store> store = Store::Open(options->db, options->readDb);
        Leaderboard::Options boardOptions;
        boardOptions.syncInterval = std::chrono::milliseconds(options->syncMillis);
        Leaderboard leaderboard(*store, boardOptions);
        leaderboard.Sync();
        VerifyPool::Options verifyOptions;
        verifyOptions.verifier =
            options->verifier.empty() ? VerifyPool::DefaultVerifier() : options->verifier;
        verifyOptions.workers = options->verifyWorkers;
        verifyOptions.limits.cpuSeconds = options->verifyCpuSeconds;
        verifyOptions.limits.addressBytes = static_cast<std::size_t>(options->verifyMemoryMiB) << 20;
        verifyOptions.limits.wallMillis = options->verifyWallMillis;
        // A claim outlasts the longest check, so a live check is never taken twice.
        verifyOptions.leaseMillis = options->verifyWallMillis + 30000;
        verifyOptions.dailySalt = options->dailySalt;
        // The days' runs are checked by the same verifiers, from their own table.
        std::unique_ptr<DailyStore> dailyRuns = DailyStore::Open(options->db);
        VerifyPool verifier(*store, leaderboard, verifyOptions, log, dailyRuns.get());
        HttpService service(leaderboard, *options, write);
        int port = service.Bind();
        log("talom-leaderboard: " + store->Kind() + " store, " + std::to_string(leaderboard.Players()) +
            " players, listening on " + options->host + ":" + std::to_string(port));
        if (options->dailySalt == ServiceOptions::DEVELOPMENT_DAILY_SALT)
            log("talom-leaderboard: the daily seeds come from the development salt (set --daily-salt-file)");
        std::thread stopper([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            service.Stop();
        });
        service.Run();
        // Ended without a signal (the socket failed): release the waiting thread.
        // NOLINTNEXTLINE(bugprone-bad-signal-to-kill-thread): it wakes the thread's sigwait
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
        log("talom-leaderboard: stopped");
    } catch (const std::exception& e) {
        log(std::string("talom-leaderboard: ") + e.what());
        return 1;
    }
    return 0;
}
