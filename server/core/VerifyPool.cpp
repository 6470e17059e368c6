#include "server/core/VerifyPool.h"

#include "server/core/RequestParser.h"
#include "server/core/Verdict.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace talom::server {

namespace {

// The verifier's reasons are our own texts, but they go into a log line: no control bytes.
std::string Printable(const std::string& text) {
    std::string out = text.substr(0, 512);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return out;
}

// "record 12", or "daily run 3 of 2026-12-25": never the player's identifier or digest.
std::string Name(const VerifyJob& job) {
    if (job.daily.empty()) return "record " + std::to_string(job.id);
    return "daily run " + std::to_string(job.id) + " of " + Printable(job.daily);
}

std::int64_t NowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

std::string VerifyPool::DefaultVerifier() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "talom-verify";
    return (self.parent_path() / "talom-verify").string();
}

VerifyPool::VerifyPool(Store& store, Leaderboard& leaderboard, Options settings, LogSink log,
                       VerifyQueue* daily)
    : store(store), leaderboard(leaderboard), options(std::move(settings)), log(std::move(log)) {
    queues.push_back(&store);
    if (daily) queues.push_back(daily);
    // A verifier that exits before taking all its input must not end the service.
    ::signal(SIGPIPE, SIG_IGN);
    for (int i = 0; i < this->options.workers; ++i)
        threads.emplace_back([this] { Work(); });
    leaderboard.onPending = [this] { Notify(); };
}

VerifyPool::~VerifyPool() {
    leaderboard.onPending = nullptr;
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    cancel = true;
    wake.notify_all();
    for (std::thread& t : threads)
        t.join();
}

void VerifyPool::Notify() {
    {
        std::lock_guard lock(mutex);
        ++notes;
    }
    wake.notify_one();
}

std::optional<VerifyVerdict> VerifyPool::Check(const VerifyJob& job, const Options& options,
                                               std::string* error) {
    std::optional<std::string> bytes = RequestParser::DecodeBase64(job.replay);
    if (!bytes) {
        VerifyVerdict v;
        v.reason = Verdict::UNREADABLE;
        v.detail = "the stored replay is not base64";
        return v;
    }
    const std::string most = std::to_string(RequestParser::MAX_REPLAY_BYTES);
    std::vector<std::string> command = {options.verifier, "--max-bytes", most};
    if (!job.daily.empty()) {
        command.push_back("--daily");
        command.push_back(job.daily);
    }
    command.push_back("-");
    ChildRun run = ChildProcess::Run(command, *bytes, options.limits);
    if (run.cancelled) {
        if (error) *error = "stopped before the check ended";
        return std::nullopt;
    }
    if (!run.started) {
        if (error) *error = "cannot start " + options.verifier + ": " + run.error;
        return std::nullopt;
    }
    if (run.exitCode == 127 && run.out.empty()) {
        if (error) *error = "cannot run " + options.verifier;
        return std::nullopt;
    }
    VerifyVerdict verdict = Verdict::Judge(job, run, options.dailySalt);
    verdict.cpuSeconds = run.cpuSeconds;
    if (verdict.state != VerifyState::Verified) return verdict;
    // The uploaded replay holds the player's secret identifier: what is kept for watching
    // has it blanked (and the digests that depended on it dropped).
    ChildLimits blankLimits = options.limits;
    blankLimits.mostOutput = 2 * RequestParser::MAX_REPLAY_BYTES + 65536;
    ChildRun blank = ChildProcess::Run({options.verifier, "--max-bytes", most, "--blank-out", "-", "-"},
                                       *bytes, blankLimits);
    if (blank.cancelled) {
        if (error) *error = "stopped before the check ended";
        return std::nullopt;
    }
    verdict.cpuSeconds += blank.cpuSeconds;
    if (blank.started && blank.exitCode == 0 && blank.signal == 0 && !blank.timedOut && !blank.outputCut &&
        !blank.out.empty()) {
        verdict.blanked = RequestParser::EncodeBase64(blank.out);
    } else {
        verdict.detail += "; no watchable replay (blanking failed)";
    }
    return verdict;
}

void VerifyPool::Work() {
    std::uint64_t seen = 0;
    // The queue asked first; it moves on after every claim, so neither board starves the other.
    std::size_t turn = 0;
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
            seen = notes;
        }
        std::vector<VerifyJob> jobs;
        VerifyQueue* queue = nullptr;
        for (std::size_t tried = 0; tried < queues.size() && jobs.empty(); ++tried) {
            queue = queues[turn];
            turn = (turn + 1) % queues.size();
            try {
                jobs = queue->ClaimJobs(NowMillis(), options.leaseMillis, 1);
            } catch (const std::exception& e) {
                log("verify: cannot claim a check: " + Printable(e.what()));
            }
        }
        if (jobs.empty()) {
            std::unique_lock lock(mutex);
            wake.wait_for(lock, std::chrono::milliseconds(options.pollMillis),
                          [&] { return stopping || notes != seen; });
            continue;
        }
        const VerifyJob& job = jobs.front();
        const auto began = std::chrono::steady_clock::now();
        std::string error;
        Options bounded = options;
        bounded.limits.cancel = &cancel;
        std::optional<VerifyVerdict> verdict = Check(job, bounded, &error);
        if (!verdict && cancel) {
            // Stopping: the check goes back for the next claim (after a restart, at once).
            try {
                queue->ReleaseJob(job);
            } catch (const std::exception&) {
            }
            return;
        }
        if (!verdict) {
            // Not the replay's fault: the claim runs out and the check is taken up again.
            log("verify: " + Name(job) + ": " + Printable(error));
            std::unique_lock lock(mutex);
            wake.wait_for(lock, std::chrono::milliseconds(options.pollMillis), [&] { return stopping; });
            continue;
        }
        bool applied = false;
        try {
            applied = queue->FinishJob(job, *verdict);
        } catch (const std::exception& e) {
            log("verify: cannot record the verdict on " + Name(job) + ": " + Printable(e.what()));
            continue;
        }
        ++finished;
        // The days' boards are read from their store on each page; the ranking is the
        // ordinary board's.
        if (applied && queue == &store) leaderboard.Changed();
        char seconds[64];
        std::snprintf(seconds, sizeof seconds, "%.2f s (%.2f s CPU)",
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(),
                      verdict->cpuSeconds);
        log("verify: " + Name(job) + " " +
            (applied ? VerifyStateName(verdict->state) : "superseded by a newer upload, verdict dropped") +
            " in " + seconds + ": " + Printable(verdict->detail));
    }
}

} // namespace talom::server
