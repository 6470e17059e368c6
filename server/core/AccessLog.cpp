/*
 * Buffers log lines in shards, each with its own lock, and passes them to the sink in blocks.
 * Write appends to the calling thread's shard, while the writer thread runs Loop, which flushes
 * after each timeout or wake-up. Lines from one thread keep their order, but a block follows shard
 * order, not time.
 */
#include "server/core/AccessLog.h"

namespace talom::server {

AccessLog::AccessLog(Sink sink, std::chrono::milliseconds flushEvery)
    : sink(std::move(sink)), flushEvery(flushEvery) {
    writer = std::thread([this] { Loop(); });
}

// The flag is set under wakeMutex, so the writer cannot miss it between its check and its wait.
// The last Flush runs after the join and picks up lines the writer's final pass left behind.
AccessLog::~AccessLog() {
    {
        std::lock_guard lock(wakeMutex);
        stopping = true;
    }
    wake.notify_one();
    writer.join();
    Flush();
}

void AccessLog::Write(std::string_view line) {
    // Each thread keeps to one shard, so threads seldom meet on a lock.
    thread_local std::size_t mine = nextShard.fetch_add(1) % SHARD_COUNT;
    Shard& shard = shards[mine];
    bool full;
    {
        std::lock_guard lock(shard.mutex);
        shard.text.append(line);
        shard.text.push_back('\n');
        full = shard.text.size() >= WAKE_BYTES;
    }
    // A wake-up sent while the writer is flushing is lost, which only delays the text until the
    // next timeout.
    if (full) wake.notify_one();
}

void AccessLog::Flush() {
    // Keeps sink calls one at a time, so the sink must not call Flush itself.
    std::lock_guard lock(flushMutex);
    HandOn();
}

void AccessLog::HandOn() {
    std::string block;
    for (Shard& shard : shards) {
        std::string taken;
        {
            std::lock_guard lock(shard.mutex);
            // Swapping keeps the shard's lock short; the copying happens after it is released.
            taken.swap(shard.text);
        }
        block += taken;
    }
    if (!block.empty() && sink) sink(block);
}

void AccessLog::Loop() {
    std::unique_lock lock(wakeMutex);
    while (!stopping) {
        wake.wait_for(lock, flushEvery);
        // Released during the flush so that the destructor can set the flag while the sink is
        // busy.
        lock.unlock();
        Flush();
        lock.lock();
    }
}

// A space becomes \x20. The backslash is escaped too, as \x5c, so a literal "\x20" in the text
// cannot be mistaken for an escaped space.
void AccessLog::AppendEscaped(std::string& out, std::string_view text) {
    static const char digits[] = "0123456789abcdef";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
            out += "\\x";
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 15]);
        } else {
            out.push_back(c);
        }
    }
}

std::string AccessLog::Escape(std::string_view text) {
    std::string out;
    AppendEscaped(out, text);
    return out;
}

} // namespace talom::server
