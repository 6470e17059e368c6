#pragma once
// A headless scene with the Database (its save file in a folder of its own), the web client,
// the information layer and the upload indicator, and a real leaderboard service on a
// loopback port (or a canned one that answers every request with a body the test chose).
#include "engine/platform/Http.h"
#include "engine/platform/Json.h"
#include "game/data/SaveData.h"
#include "server/core/HttpService.h"
#include "server/core/Leaderboard.h"
#include "server/core/Store.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace talom::game::test {

// The service the tests talk to, on its own SQLite file.
class TestService {
  public:
    TestService();
    ~TestService();
    // The endpoint address the game is given ("http://127.0.0.1:PORT/index.php").
    std::string Url() const;
    // Stores a run as the game would upload it.
    void Upload(const std::string& userId, const std::string& name, int days, int zombies = 10);
    // A page as the service gives it.
    engine::Json Page(int page);
    // A player's record as the service gives it ({"user": ...}), or null.
    engine::Json UserRecord(const std::string& userId);
    // Stops serving (the port then refuses connections).
    void Stop();
    // Uploads the service has taken (POSTs answered), from its access log.
    int Posts();

  private:
    std::filesystem::path folder;
    std::unique_ptr<server::Store> store;
    std::unique_ptr<server::Leaderboard> leaderboard;
    std::unique_ptr<server::HttpService> service;
    int port = 0;
    std::mutex logMutex;
    std::vector<std::string> logLines;
};

// A service that answers every request with the same canned body (replies the real one
// never gives: a truncated body, a list, a record without days).
class CannedService {
  public:
    // GETs are answered with `status`, POSTs with `postStatus` (the same when negative).
    explicit CannedService(std::string body, int status = 200, int postStatus = -1);
    ~CannedService();
    std::string Url() const;
    // Requests answered so far.
    int Requests() const { return requests.load(); }

  private:
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    std::string body;
    int status;
    int postStatus;
    int port = 0;
    std::atomic<int> requests{0};
};

// An address where nothing listens.
std::string RefusedUrl();

class OnlineFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the scene against `url`; the live record gets `record`'s values.
    void BuildScene(const std::string& url, const SaveData& record);
    // A record with the test player's identity.
    static SaveData Record(int day, int zombiesKilled = 7);
    // Steps frames (letting real time pass for the network) until `done` or `seconds` ran out.
    bool StepUntil(const std::function<bool()>& done, float seconds = 5);
    // Steps frames until every request the game sent has been answered.
    bool Settle(float seconds = 5);

    static constexpr const char* PLAYER_ID =
        "Ana & Bo #1 x9Qm2V7c0LpZ3rT8yW5nK4dF6hJ1sA0gE2uI9oP7qR3tY5wX8zC1vB4nM6";
    static constexpr const char* PLAYER_NAME = "Ana & Bo";

    std::filesystem::path folder;
    std::unique_ptr<talom::test::Driver> driver;
};

} // namespace talom::game::test
