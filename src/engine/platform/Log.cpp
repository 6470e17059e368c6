/*
 * Tags each message with its level, prints it to stderr when that is switched on, and passes it to
 * the sink when one is set.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <mutex>

namespace talom::engine {

namespace {

std::mutex& StderrMutex() {
    static std::mutex mutex;
    return mutex;
}

void Write(const char* level, const std::string& message) {
    if (Log::toStderr) {
        std::lock_guard lock(StderrMutex());
        std::fprintf(stderr, "[%s] %s\n", level, message.c_str());
        std::fflush(stderr);
    }
    // The stderr lock is released by now, so several threads can be in the sink at once.
    if (Log::sink) Log::sink(level, message);
}

} // namespace

void Log::Info(const std::string& message) {
    Write("info", message);
}
void Log::Warning(const std::string& message) {
    Write("warning", message);
}
void Log::Error(const std::string& message) {
    Write("error", message);
}

} // namespace talom::engine
