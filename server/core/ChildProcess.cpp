/*
 * Runs a program to its end under limits, feeding its input and collecting its output from one
 * thread. Run makes two pipes and forks; the child sets up its descriptors, signals and limits in
 * BecomeChild and then becomes the program. The parent polls both pipes until the output ends, or
 * until the deadline, the cancel flag, the output cap or a poll error calls for a kill. A second
 * loop then reaps the child, killing its group first if needed, and the outcome is returned in one
 * ChildRun.
 */
#include "server/core/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace talom::server {

namespace {

using Clock = std::chrono::steady_clock;

// Leaves -1 behind, so closing again does nothing and cannot hit a descriptor number that another
// thread has since been given. The polling loop also reads -1 as "this end is finished".
void CloseQuietly(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void Limit(int resource, rlim_t soft, rlim_t hard) {
    struct rlimit limit {};
    limit.rlim_cur = soft;
    limit.rlim_max = hard;
    ::setrlimit(resource, &limit);
}

// In the child, between fork and exec: async-signal-safe calls only.
[[noreturn]] void BecomeChild(const std::vector<char*>& argv, int in, int out, const ChildLimits& limits) {
    ::setpgid(0, 0);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDERR_FILENO);
        // Nothing of the service's (sockets, database files) goes along.
#ifdef SYS_close_range
    ::syscall(SYS_close_range, 3u, ~0u, 0u);
#else
    for (int fd = 3; fd < 65536; ++fd)
        ::close(fd);
#endif
    // The service blocks its stop signals and ignores SIGPIPE: the child starts afresh.
    sigset_t none;
    // A blocked mask and ignored signals both survive execv, so without this reset the program
    // would inherit them.
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &standard, nullptr);
    // The lowest CPU priority: the service's own threads (page reads) always come first.
    ::setpriority(PRIO_PROCESS, 0, 19);
    // With cpuSeconds at 30, the soft limit is 30 and the hard limit 31.
    const rlim_t cpu = static_cast<rlim_t>(limits.cpuSeconds);
    // SIGXCPU at the soft limit, SIGKILL a second later.
    Limit(RLIMIT_CPU, cpu, cpu + 1);
    // Past this cap the child's own allocations fail; the parent is not affected.
    Limit(RLIMIT_AS, limits.addressBytes, limits.addressBytes);
    Limit(RLIMIT_CORE, 0, 0);
    // Scratch files while it plays: a save is a few KiB.
    Limit(RLIMIT_FSIZE, rlim_t(64) << 20, rlim_t(64) << 20);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

} // namespace

ChildRun ChildProcess::Run(const std::vector<std::string>& args, const std::string& input,
                           const ChildLimits& limits) {
    ChildRun run;
    if (args.empty()) {
        run.error = "no program";
        return run;
    }
    // The argument array is built before the fork, because allocating memory in the child of a
    // threaded process could deadlock. The pointers lead into `copy`, which must stay unchanged
    // until execv has read them.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // Close-on-exec keeps these ends out of programs started by other threads at the same moment;
    // a stray copy of a write end would hold back the end of file. The copies dup2 makes in the
    // child lack the flag, so its standard input and output survive execv.
    int toChild[2] = {-1, -1};
    int fromChild[2] = {-1, -1};
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
        run.error = std::string("pipe: ") + std::strerror(errno);
        CloseQuietly(toChild[0]);
        CloseQuietly(toChild[1]);
        return run;
    }
    const auto began = Clock::now();
    pid_t pid = ::fork();
    if (pid < 0) {
        run.error = std::string("fork: ") + std::strerror(errno);
        for (int* fd : {&toChild[0], &toChild[1], &fromChild[0], &fromChild[1]})
            CloseQuietly(*fd);
        return run;
    }
    if (pid == 0) BecomeChild(argv, toChild[0], fromChild[1], limits);
    // Both sides set the group, so the kill below reaches it whichever runs first.
    ::setpgid(pid, pid);
    run.started = true;
    // The parent must drop the child's ends: while it held the output's write end itself, read
    // would never report the end of the output.
    CloseQuietly(toChild[0]);
    CloseQuietly(fromChild[1]);
    int writeEnd = toChild[1];
    int readEnd = fromChild[0];
    ::fcntl(writeEnd, F_SETFL, O_NONBLOCK);
    ::fcntl(readEnd, F_SETFL, O_NONBLOCK);
    // With nothing to send, closing now gives the child end of file at once.
    if (input.empty()) CloseQuietly(writeEnd);

    const auto deadline = began + std::chrono::milliseconds(limits.wallMillis);
    std::size_t written = 0;
    char buffer[1 << 14];
    bool kill = false;
    while (readEnd >= 0) {
        // Whole milliseconds, rounded towards zero, so less than one millisecond left already
        // counts as the deadline.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            run.timedOut = true;
            kill = true;
            break;
        }
        if (limits.cancel && limits.cancel->load()) {
            run.cancelled = true;
            kill = true;
            break;
        }
        pollfd fds[2];
        int count = 0;
        fds[count++] = {readEnd, POLLIN, 0};
        if (writeEnd >= 0) fds[count++] = {writeEnd, POLLOUT, 0};
        // Waits at most 100 ms so that the cancel flag is seen soon: with 5000 ms left it waits
        // 100, with 37 left it waits 37.
        int ready = ::poll(fds, static_cast<nfds_t>(count), static_cast<int>(std::min<long long>(left, 100)));
        if (ready < 0 && errno != EINTR) {
            run.error = std::string("poll: ") + std::strerror(errno);
            kill = true;
            break;
        }
        if (writeEnd >= 0 && count > 1 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            // The pipe may take only part of the input. If 65536 of 100000 bytes go in, the next
            // write starts at offset 65536. Closing after the last byte tells the child that its
            // input is complete.
            ssize_t n = ::write(writeEnd, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            // A child that stops reading (it refused the input) is no failure here.
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size())
                CloseQuietly(writeEnd);
        }
        if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
            ssize_t n = ::read(readEnd, buffer, sizeof buffer);
            if (n > 0) {
                run.out.append(buffer, static_cast<std::size_t>(n));
                // Checked after appending, so `out` can end up to one buffer (16384 bytes) over
                // the cap.
                if (run.out.size() > limits.mostOutput) {
                    run.outputCut = true;
                    kill = true;
                    break;
                }
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                CloseQuietly(readEnd);
            }
        }
    }
    CloseQuietly(writeEnd);
    CloseQuietly(readEnd);
    // Its output ended: it should be exiting. Wait for it until the deadline, no longer.
    int status = 0;
    // Without a kill, wait4 returns at once and the loop sleeps 2 ms between tries, so cancel and
    // the deadline still count. Once `kill` is set, the next pass sends SIGKILL and wait4 blocks
    // until the child is reaped.
    for (;;) {
        if (kill) {
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
        }
        // wait4 reports the usage of this child, not of children run by other threads. User time
        // 1.25 s and system time 0.5 s add up to 1.75.
        struct rusage usage {};
        pid_t done = ::wait4(pid, &status, kill ? 0 : WNOHANG, &usage);
        if (done == pid)
            run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                             static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            run.error = std::string("wait4: ") + std::strerror(errno);
            break;
        }
        if (!kill && limits.cancel && limits.cancel->load()) {
            run.cancelled = true;
            kill = true;
            continue;
        }
        if (!kill && Clock::now() >= deadline) {
            run.timedOut = true;
            kill = true;
            continue;
        }
        if (!kill) ::usleep(2000);
    }
    // A reaped child sets one of the two: after a normal exit `signal` stays 0, after a fatal
    // signal `exitCode` stays -1.
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    return run;
}

} // namespace talom::server
