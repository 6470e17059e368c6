/*
 * Holds the frame in short sleeps until as many replies are ready as requests are in flight.
 */
#include "game/scene/SettleNetwork.h"

#include "engine/platform/Http.h"
#include "game/online/WebService.h"

#include <chrono>
#include <thread>

namespace talom::app {

void SettleNetwork::Update() {
    auto* service = game::WebService::Instance.get();
    if (!service) return;
    // The deadline is set anew each frame, so an unanswered request delays each by about
    // limitSeconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(limitSeconds);
    while (static_cast<std::size_t>(service->InFlightCount()) > engine::HttpClient::ReadyCount() &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

} // namespace talom::app
