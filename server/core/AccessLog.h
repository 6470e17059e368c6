#pragma once
// The service's log, buffered: request threads only append to a buffer of their own, and
// one writer thread hands the lines on in blocks, so a busy service never waits on its
// log. Everything a client sent is escaped before it goes in (see Escape), so no request
// can write a line of its own.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace talom::server {

class AccessLog {
  public:
    // Receives whole lines, one or more at a time, each ending in a newline.
    using Sink = std::function<void(const std::string& lines)>;

    // Hands the lines on at least every `flushEvery`, and sooner when much is waiting.
    explicit AccessLog(Sink sink, std::chrono::milliseconds flushEvery = std::chrono::milliseconds(100));
    // Hands on what is left.
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    // Adds one line (without its newline).
    void Write(std::string_view line);
    // Hands on everything written so far, now.
    void Flush();

    // Client text made safe for one field of a log line: control bytes, space, '"', '\',
    // and bytes past ASCII become \xHH.
    static std::string Escape(std::string_view text);
    static void AppendEscaped(std::string& out, std::string_view text);

  private:
    struct Shard {
        std::mutex mutex;
        std::string text;
    };
    static constexpr std::size_t SHARD_COUNT = 16;
    // A shard holding this much wakes the writer.
    static constexpr std::size_t WAKE_BYTES = 64 * 1024;
    void Loop();
    // Takes every shard's text and gives it to the sink (with `flushMutex` held).
    void HandOn();

    Sink sink;
    std::chrono::milliseconds flushEvery;
    Shard shards[SHARD_COUNT];
    std::atomic<std::size_t> nextShard{0};
    std::mutex flushMutex;
    std::mutex wakeMutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread writer;
};

} // namespace talom::server
