#pragma once
// Checks uploaded runs by their replays: a few worker threads, each claiming one pending
// check at a time from the store and running talom-verify on it as a bounded child
// process. The checks live in the store, so a restart (or another service process on the
// same store) takes up what was left; a lease keeps two claims off one check.
#include "server/core/ChildProcess.h"
#include "server/core/Daily.h"
#include "server/core/Leaderboard.h"
#include "server/core/Store.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace talom::server {

class VerifyPool {
  public:
    struct Options {
        // The talom-verify executable.
        std::string verifier;
        // Checks run at once.
        int workers = 2;
        ChildLimits limits;
        // How long a claim holds a check; past it, another claim may take it again.
        int leaseMillis = 90000;
        // How often an idle worker looks for checks made by other processes.
        int pollMillis = 1000;
        // Makes the days' seeds, which a run of a day's board must have been played with.
        std::string dailySalt;
    };
    using LogSink = std::function<void(const std::string& line)>;

    // Checks the ordinary board's runs in `store` and, when given, the days' runs in `daily`,
    // taking from each in turn.
    VerifyPool(Store& store, Leaderboard& leaderboard, Options options, LogSink log,
               VerifyQueue* daily = nullptr);
    // Stops the workers: a check under way is killed and left for the next claim.
    ~VerifyPool();
    VerifyPool(const VerifyPool&) = delete;
    VerifyPool& operator=(const VerifyPool&) = delete;

    // A check may be waiting: wakes an idle worker.
    void Notify();
    // Checks finished by this pool so far (verdicts recorded or dropped as superseded).
    std::int64_t Finished() const { return finished.load(); }

    // talom-verify beside this executable.
    static std::string DefaultVerifier();
    // Runs one check of a claimed job start to end: the verdict, and for a verified run
    // the watchable replay. A run of a day's board is played as that day's. Nothing when
    // the verifier could not be started.
    static std::optional<VerifyVerdict> Check(const VerifyJob& job, const Options& options,
                                              std::string* error);

  private:
    void Work();

    Store& store;
    Leaderboard& leaderboard;
    // Where checks wait: the ordinary board first, then the days' boards.
    std::vector<VerifyQueue*> queues;
    const Options options;
    LogSink log;
    std::mutex mutex;
    std::condition_variable wake;
    std::uint64_t notes = 0;
    bool stopping = false;
    // Kills the verifiers under way when the pool stops.
    std::atomic<bool> cancel{false};
    std::atomic<std::int64_t> finished{0};
    std::vector<std::thread> threads;
};

} // namespace talom::server
