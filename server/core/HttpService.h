#pragma once
// The HTTP face of the leaderboard: answers GET and POST on "/index.php" and
// "/talom/index.php" with the replies the game reads, and JSON errors otherwise.
#include "server/core/Leaderboard.h"
#include "server/core/RateLimiter.h"
#include "server/core/ServiceOptions.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace talom::server {

class HttpService {
  public:
    // Receives every log line (access lines and errors); never holds a player identifier.
    using LogSink = std::function<void(const std::string& line)>;

    HttpService(Leaderboard& leaderboard, const ServiceOptions& options, LogSink log);
    ~HttpService();
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    // Binds the listening socket; returns the port (the one picked, for port 0).
    int Bind();
    // Serves until Stop (blocks).
    void Run();
    // Serves on a thread of its own.
    void Start();
    // Stops serving and waits for the serving thread.
    void Stop();
    int Port() const { return port; }

  private:
    bool HandleGet(const httplib::Request& req, httplib::Response& res);
    void HandlePost(const httplib::Request& req, httplib::Response& res);
    std::string ClientAddress(const httplib::Request& req) const;
    static bool IsEndpoint(const std::string& path);
    static void SendJson(httplib::Response& res, int status, const std::string& body);
    static void SendError(httplib::Response& res, int status, const std::string& message);

    Leaderboard& leaderboard;
    ServiceOptions options;
    LogSink log;
    RateLimiter readLimiter;
    RateLimiter uploadLimiter;
    std::unique_ptr<httplib::Server> server;
    int listenSocket = -1;
    int port = 0;
    std::thread thread;
};

} // namespace talom::server
