#pragma once
// Helpers for the HTTP client tests: polling like the engine's frames, with bounded waits.
#include "engine/platform/Http.h"

#include <chrono>
#include <thread>

namespace talom::test {

// Polls like the engine does each frame until the request is done, for at most 10 s.
inline bool PollUntilDone(const engine::HttpRequest& request) {
    using namespace std::chrono_literals;
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!request.isDone && std::chrono::steady_clock::now() < until) {
        engine::HttpClient::Poll();
        if (!request.isDone) std::this_thread::sleep_for(2ms);
    }
    return request.isDone;
}

// Waits, without polling, until `count` finished requests wait for Poll (at most 10 s).
inline bool WaitReady(std::size_t count) {
    using namespace std::chrono_literals;
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (engine::HttpClient::ReadyCount() < count && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(2ms);
    return engine::HttpClient::ReadyCount() >= count;
}

} // namespace talom::test
