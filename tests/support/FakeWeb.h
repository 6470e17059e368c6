#pragma once
// A leaderboard service the test writes itself: every GET on "/index.php" is answered by the
// test's own function of the query ("leaderboard=2&verified=1", "replay=5eed..."), on a
// loopback port, and every query asked is kept in order.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace talom::test {

class FakeWeb {
  public:
    struct Answer {
        Answer(int status = 200, std::string body = "", std::string type = "application/json",
               int delayMs = 0)
            : status(status), body(std::move(body)), type(std::move(type)), delayMs(delayMs) {}
        int status;
        std::string body;
        std::string type;
        // Real time the service takes before it answers (a slow service, a long download).
        int delayMs;
    };
    using Route = std::function<Answer(const std::string& query)>;

    explicit FakeWeb(Route route);
    ~FakeWeb();
    FakeWeb(const FakeWeb&) = delete;
    FakeWeb& operator=(const FakeWeb&) = delete;

    // The endpoint address the game is given ("http://127.0.0.1:PORT/index.php").
    std::string Url() const;
    // The queries asked so far, in the order they came in.
    std::vector<std::string> Queries() const;
    // How many of them start with `prefix`.
    int Asked(const std::string& prefix) const;
    // Stops serving: the port then refuses connections (the network is down).
    void Stop();

  private:
    Route route;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::vector<std::string> queries;
};

} // namespace talom::test
