#pragma once
// The HTTP face of the leaderboard: answers GET and POST on "/index.php" and
// "/talom/index.php" with the replies the game reads, and JSON errors otherwise.
//
// Connections are served the way a trusted front server serves them: a few threads run
// event loops that any number of connections share, so a slow or silent client holds
// nothing but its socket. Each address may hold only so many connections, a request must
// arrive whole within a deadline, and when connections run short the longest-idle
// keep-alive connection is closed first. A refused connection costs one short write.
#include "server/core/Leaderboard.h"
#include "server/core/ServiceOptions.h"

#include <functional>
#include <memory>
#include <string>

namespace talom::server {

class HttpService {
  public:
    // Receives the log (access lines and errors) in blocks of whole lines, each ending in a
    // newline; never holds a player identifier, and nothing a client sent unescaped.
    using LogSink = std::function<void(const std::string& lines)>;

    HttpService(Leaderboard& leaderboard, const ServiceOptions& options, LogSink log);
    ~HttpService();
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    // Binds the listening socket; returns the port (the one picked, for port 0).
    int Bind();
    // Serves until Stop (blocks).
    void Run();
    // Serves on threads of its own.
    void Start();
    // Stops serving and waits for the serving threads.
    void Stop();
    // Hands the log lines written so far to the sink now.
    void FlushLog();
    int Port() const;

    class Impl;

  private:
    std::unique_ptr<Impl> impl;
};

} // namespace talom::server
