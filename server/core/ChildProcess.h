#pragma once
// Runs a program as a child process with bounded cost: no shell, its own process group, the
// lowest CPU priority (nice 19), limits on CPU time and address space, a wall-clock deadline
// after which the whole group is killed, and a cap on what it may write. Input goes on its
// standard input.
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace talom::server {

struct ChildLimits {
    int cpuSeconds = 30;
    std::size_t addressBytes = std::size_t(512) << 20;
    int wallMillis = 60000;
    // Standard output past this is not read: the child is killed.
    std::size_t mostOutput = std::size_t(1) << 20;
    // When set (and it becomes true), the child is killed at once: the service is stopping.
    const std::atomic<bool>* cancel = nullptr;
};

struct ChildRun {
    // False when the child could not be started (`error` says why): nothing was run.
    bool started = false;
    std::string error;
    // How it ended: an exit status (0-255), or the signal that ended it.
    int exitCode = -1;
    int signal = 0;
    // Killed at the wall-clock deadline, or for writing more than allowed.
    bool timedOut = false;
    bool outputCut = false;
    // Killed because `cancel` was set: it says nothing of its input.
    bool cancelled = false;
    std::string out;
    // Wall-clock and CPU (user and system) seconds it took.
    double seconds = 0;
    double cpuSeconds = 0;
};

class ChildProcess {
  public:
    // Runs `argv` (argv[0] the path of the program) with `input` on its standard input;
    // its standard error goes nowhere. Safe to call from several threads at once.
    static ChildRun Run(const std::vector<std::string>& argv, const std::string& input,
                        const ChildLimits& limits);
};

} // namespace talom::server
