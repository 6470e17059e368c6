// talom-leaderboard: the leaderboard web service the game uploads runs to.
#include "server/core/HttpService.h"
#include "server/core/Leaderboard.h"
#include "server/core/ServiceOptions.h"
#include "server/core/Store.h"

#include <csignal>
#include <iostream>
#include <mutex>

namespace {

talom::server::HttpService* running = nullptr;

void OnSignal(int) {
    if (running) running->Stop();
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
    std::mutex logMutex;
    auto log = [&logMutex](const std::string& line) {
        std::lock_guard lock(logMutex);
        std::cerr << line << '\n';
    };
    try {
        std::unique_ptr<Store> store = Store::Open(options->db, options->readDb);
        Leaderboard::Options boardOptions;
        boardOptions.syncInterval = std::chrono::milliseconds(options->syncMillis);
        Leaderboard leaderboard(*store, boardOptions);
        leaderboard.Sync();
        HttpService service(leaderboard, *options, log);
        int port = service.Bind();
        log("talom-leaderboard: " + store->Kind() + " store, " + std::to_string(leaderboard.Players()) +
            " players, listening on " + options->host + ":" + std::to_string(port));
        running = &service;
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        service.Run();
        running = nullptr;
        log("talom-leaderboard: stopped");
    } catch (const std::exception& e) {
        log(std::string("talom-leaderboard: ") + e.what());
        return 1;
    }
    return 0;
}
