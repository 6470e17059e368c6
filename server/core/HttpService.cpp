/*
 * Serves the leaderboard and the daily challenge over HTTP on one or more event loops. The first
 * loop accepts sockets and deals them out in turn; from then on a connection's reads, writes and
 * timers run on the one thread of its loop, so its state needs no lock. GETs are answered on that
 * thread, while an ordinary upload goes to the leaderboard, whose answer is posted back to the
 * loop before it is written. Connection counts and refusal totals are shared as atomics or under a
 * mutex. Listening must succeed before accepting starts, and teardown waits for uploads in flight
 * before it destroys the loops.
 */
#include "server/core/HttpService.h"

#include "server/core/AccessLog.h"
#include "server/core/Daily.h"
#include "server/core/PlayerKey.h"
#include "server/core/RateLimiter.h"
#include "server/core/RequestParser.h"

#include <boost/asio.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <list>
#include <optional>
#include <thread>
#include <unordered_map>

namespace talom::server {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Beast's string view can be another type than the standard one, depending on how Boost is set up.
// The result points into the same bytes, so it lives no longer than the parser they came from.
std::string_view View(beast::string_view text) {
    return {text.data(), text.size()};
}

// Longest request line and headers accepted.
constexpr std::uint32_t MAX_HEADER_BYTES = 16 * 1024;

// What goes back to the client: status and body (JSON unless said otherwise).
struct Reply {
    int status = 200;
    std::string body;
    const char* contentType = "application/json; charset=utf-8";
};

// Takes the system clock rather than the steady one, because the daily challenge needs calendar
// time; the steady clock has no fixed relation to dates.
std::int64_t WallSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Builds the body through the JSON library so that quotes or backslashes in the message are
// escaped. JsonError(404, "not found") gives the body {"error":"not found"}.
Reply JsonError(int status, const std::string& message) {
    return {status, nlohmann::json{{"error", message}}.dump()};
}

// Expects the path without its query, and matches it exactly: a trailing slash or another letter
// case is not an endpoint.
bool IsEndpoint(std::string_view path) {
    return path == "/index.php" || path == "/talom/index.php";
}

// The whole reply as it goes on the wire.
std::string Serialize(const Reply& reply, bool keepAlive, bool http10) {
    std::string out;
    // The 160 spare bytes are room for the status line and headers, so that appending them seldom
    // makes the string grow.
    out.reserve(reply.body.size() + 160);
    out += http10 ? "HTTP/1.0 " : "HTTP/1.1 ";
    out += std::to_string(reply.status);
    out += ' ';
    out += View(http::obsolete_reason(static_cast<http::status>(reply.status)));
    out += "\r\nContent-Type: ";
    out += reply.contentType;
    out += "\r\nContent-Length: ";
    out += std::to_string(reply.body.size());
    // Only the departures from each version's default are written: HTTP/1.1 stays open unless told
    // to close, and HTTP/1.0 closes unless told to stay open. A kept HTTP/1.1 connection therefore
    // gets no Connection header at all.
    if (!keepAlive) {
        out += "\r\nConnection: close";
    } else if (http10) {
        out += "\r\nConnection: keep-alive";
    }
    out += "\r\n\r\n";
    out += reply.body;
    return out;
}

// The refusal of a connection over a limit: written once, without waiting, then closed.
const std::string& RefusalBytes() {
    // Built on the first refusal and shared from then on, so turning a connection away costs no
    // formatting.
    static const std::string bytes = Serialize(JsonError(503, "too many connections"), false, false);
    return bytes;
}

} // namespace

class Connection;

// One event loop with its thread, and the connections on it that wait for a request.
struct Loop {
    // The hint of 1 tells Asio that a single thread runs this context. Handlers on it therefore
    // never overlap, which the connections rely on.
    asio::io_context io{1};
    // Oldest first; touched by this loop's thread only.
    std::list<std::weak_ptr<Connection>> idle;
    // Atomic because the accepting thread compares the loops by this count, while the list itself
    // belongs to the loop's own thread.
    std::atomic<int> idleCount{0};
    // Stays empty for the first loop, which runs on whichever thread called Run.
    std::thread thread;
};

// Owns the loops, the limiters, the counts and the listening socket. Connections keep plain
// references to it and to their loop, so both must outlive them; the destructor's order of steps
// sees to that.
class HttpService::Impl {
  public:
    Impl(Leaderboard& board, const ServiceOptions& settings, LogSink sink);
    ~Impl();

    int Bind();
    void Run();
    void Start();
    void Stop();
    void FlushLog() { log.Flush(); }
    int Port() const { return port; }

    // For the connections.
    Reply Get(const std::string& address, std::string_view target);
    // Starts an upload; `answer` gets the reply (on a store thread, or at once).
    void Post(const std::string& address, const std::string& body, std::function<void(Reply)> answer);
    std::string ClientAddress(const std::string& peer, const http::request<http::string_body>& req) const;
    // The quiet option silences request lines only; errors and refusal reports are still written.
    void LogLine(std::string_view line) {
        if (!options.quiet) log.Write(line);
    }
    void LogError(const std::string& what) { log.Write("error: " + AccessLog::Escape(what)); }
    void Released(const std::string& address, bool counted);
    // The daily challenge's GETs (nothing when the query is not one) and daily uploads.
    std::optional<Reply> DailyGet(std::string_view query);
    Reply DailyPost(const Upload& upload, const DailyFields& fields);
    // The watchable replay of a player's run of a day (404 unless verified and kept).
    Reply DailyReplay(const std::string& handle, const std::string& date);

    // Const after construction, so the threads of all loops can read it without a lock.
    const ServiceOptions options;
    // Raised before an upload is handed to Post and lowered once its reply has been posted to the
    // loop. The destructor waits for it to reach zero.
    std::atomic<int> uploadsInFlight{0};

  private:
    bool Trusted(const std::string& peer) const;
    void RunLoop(asio::io_context& io);
    void Accept();
    void Admit(Loop& loop, tcp::socket socket);
    // Closes the longest-idle connection of the loop with the most idle ones.
    bool CloseOneIdle();
    void ReportRefusals();

    Leaderboard& leaderboard;
    // The days' boards, beside the records (none without a database address).
    std::unique_ptr<DailyStore> daily;
    AccessLog log;
    RateLimiter readLimiter;
    RateLimiter uploadLimiter;

    // Guards perAddress, which the accepting thread fills and which a connection lowers from the
    // thread that destroys it.
    std::mutex addressMutex;
    std::unordered_map<std::string, int> perAddress;
    // Counts Connection objects rather than open sockets: Admit raises it, and the connection's
    // destructor lowers it.
    std::atomic<int> open{0};
    std::atomic<std::int64_t> refusedOverAddress{0};
    std::atomic<std::int64_t> refusedOverTotal{0};

    std::mutex inFlightMutex;
    std::condition_variable inFlightDone;

    std::vector<std::unique_ptr<Loop>> loops;
    // Used by Accept alone, which runs on the first loop's thread, so it needs no lock.
    std::size_t nextLoop = 0;
    // Empty until Bind succeeds; Run and Start look at this to decide whether they must bind
    // first.
    std::optional<tcp::acceptor> acceptor;
    std::optional<asio::steady_timer> acceptRetry;
    std::optional<asio::steady_timer> refusalReport;
    int port = 0;
    std::atomic<bool> stopping{false};
    // Orders Stop against Run: either Run sees stopping and returns at once, or Stop sees running
    // and waits for it to end.
    std::mutex runMutex;
    std::condition_variable runFinished;
    bool running = false;
    std::thread runner;

    friend class Connection;
};

// One client connection: waits for a request (idle), reads it whole within the deadline,
// answers, and waits again while the client keeps it alive.
class Connection : public std::enable_shared_from_this<Connection> {
  public:
    Connection(HttpService::Impl& service, Loop& loop, tcp::socket socket, std::string address, bool counted)
        : service(service), loop(loop), socket(std::move(socket)), timer(loop.io),
          address(std::move(address)), counted(counted) {}
    // Runs when the last handler holding the connection is gone, which can be later than Close.
    // Both counts keep covering it until then.
    ~Connection() {
        --service.open;
        service.Released(address, counted);
    }

    void Start() { WaitForRequest(); }

    // Closes the connection (idempotent); pending operations end with an error.
    void Close() {
        if (closed) return;
        closed = true;
        // Must come while the list entry still exists. It does nothing when the connection is not
        // idle, so closing in the middle of a request is fine too.
        LeaveIdle();
        timer.cancel();
        beast::error_code ignored;
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }

    bool IsIdle() const { return idle; }

  private:
    // Closes the connection after `millis` unless the deadline is set again or cleared first.
    void SetDeadline(int millis) {
        // Cancelling a timer does not recall a handler that is already queued to run. Each new or
        // cleared deadline therefore takes a new number: if deadline 4 expires just as 5 is set,
        // its handler finds 4 != 5 and leaves the connection open.
        std::uint64_t armed = ++deadline;
        timer.expires_after(std::chrono::milliseconds(millis));
        timer.async_wait([self = shared_from_this(), armed](beast::error_code ec) {
            if (!ec && armed == self->deadline) self->Close();
        });
    }
    void ClearDeadline() {
        ++deadline;
        timer.cancel();
    }

    void EnterIdle() {
        idle = true;
        // Appending keeps the list in order of waiting time, so its front is the connection to
        // close first. The entry is weak, so the list does not keep a connection alive, and a list
        // iterator stays valid while other entries come and go.
        idleAt = loop.idle.insert(loop.idle.end(), weak_from_this());
        ++loop.idleCount;
    }
    void LeaveIdle() {
        // Reached both when a request arrives and from Close, possibly one after the other; the
        // flag keeps the entry from being erased and counted down twice.
        if (!idle) return;
        idle = false;
        loop.idle.erase(idleAt);
        --loop.idleCount;
    }

    void WaitForRequest() {
        if (closed) return;
        if (buffer.size() > 0) {
            // The client sent its next request already (pipelining).
            ReadRequest();
            return;
        }
        EnterIdle();
        SetDeadline(service.options.idleTimeoutMillis);
        // Waits for readability without reading. A client that hangs up also makes the socket
        // readable; the read that follows then reports the end of the stream, and OnRead closes
        // the connection.
        socket.async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code ec) {
            self->LeaveIdle();
            if (ec || self->closed) {
                self->Close();
                return;
            }
            self->ReadRequest();
        });
    }

    void ReadRequest() {
        // A Beast parser handles one message only, so each request gets a new one. The buffer is
        // kept, as it may already hold the start of this request.
        parser.emplace();
        parser->header_limit(MAX_HEADER_BYTES);
        // The larger limit until the method is known (a declared length is checked against
        // it with the headers); a request that is not an upload is held to the small one below.
        parser->body_limit(ServiceOptions::MAX_UPLOAD_BODY_BYTES);
        // One deadline for the request line, the headers and the body together.
        SetDeadline(service.options.requestTimeoutMillis);
        http::async_read_header(
            socket, buffer, *parser, [self = shared_from_this()](beast::error_code ec, std::size_t) {
                if (ec || self->closed) {
                    self->OnRead(ec);
                    return;
                }
                // An upload may carry its replay; anything else keeps the small limit.
                if (self->parser->get().method() != http::verb::post) {
                    // The declared length was checked against the larger limit when the headers
                    // were parsed, so it has to be compared here by hand. A body without a
                    // declared length is caught by the lowered limit while it is read.
                    auto declared = self->parser->content_length();
                    if (declared && *declared > ServiceOptions::MAX_BODY_BYTES) {
                        self->OnRead(http::error::body_limit);
                        return;
                    }
                    self->parser->body_limit(ServiceOptions::MAX_BODY_BYTES);
                }
                http::async_read(self->socket, self->buffer, *self->parser,
                                 [self](beast::error_code ec, std::size_t) { self->OnRead(ec); });
            });
    }

    void OnRead(beast::error_code ec) {
        // When the deadline closes the socket, the pending read ends with an error and arrives
        // here; there is nobody left to answer.
        if (closed) return;
        if (ec) {
            // No request line can be relied on here, so dashes stand for method and path. A
            // refused body is logged as the client followed by "- - 413 29", 29 being the length
            // of the JSON error.
            std::string line = AccessLog::Escape(address) + " - - ";
            if (ec == http::error::body_limit) {
                Send(JsonError(413, "request too large"), std::move(line), false, false);
            } else if (ec.category() == http::make_error_code(http::error::end_of_stream).category() &&
                       ec != http::error::end_of_stream && ec != http::error::partial_message) {
                Send(JsonError(400, "bad request"), std::move(line), false, false);
            } else {
                Close();
            }
            return;
        }
        // The read deadline ends here, so the time an upload spends being committed does not count
        // against the client. Send sets a new one for the reply.
        ClearDeadline();
        const http::request<http::string_body>& req = parser->get();
        bool keepAlive = req.keep_alive();
        bool http10 = req.version() == 10;
        std::string_view target = View(req.target());
        std::string_view path = target.substr(0, target.find('?'));
        // Method and path only: the query and the body can hold a player identifier.
        std::string client = service.ClientAddress(address, req);
        // The line is built now because target and path point into the parser, which is reset
        // before the reply is sent. Send adds status and size, giving for example a client
        // followed by "GET /index.php 404 21".
        std::string line = AccessLog::Escape(client) + " ";
        AccessLog::AppendEscaped(line, View(req.method_string()));
        line += ' ';
        AccessLog::AppendEscaped(line, path);
        line += ' ';
        if (req.method() == http::verb::post && IsEndpoint(path)) {
            // The body is moved out first, since resetting the parser would destroy it; req,
            // target and path must not be used after the reset.
            std::string body = std::move(parser->get().body());
            parser.reset();
            // Counted before the call, because Post may answer before it returns, as it does for a
            // rate limit or a bad body.
            ++service.uploadsInFlight;
            service.Post(client, body,
                         [self = shared_from_this(), line = std::move(line), keepAlive, http10](Reply reply) {
                             // The answer can come on a store thread, while the socket and the
                             // connection's fields belong to the loop's thread. Posting hands the
                             // reply over, even when the answer was given at once.
                             asio::post(self->loop.io,
                                        [self, reply = std::move(reply), line, keepAlive, http10]() mutable {
                                            self->Send(std::move(reply), std::move(line), keepAlive, http10);
                                        });
                             HttpService::Impl& service = self->service;
                             if (--service.uploadsInFlight == 0) {
                                 // Taking the mutex before notifying keeps the wake-up from
                                 // falling between the destructor's check of the count and its
                                 // going to sleep, where it would be lost.
                                 std::lock_guard lock(service.inFlightMutex);
                                 service.inFlightDone.notify_all();
                             }
                         });
            return;
        }
        Reply reply;
        if (req.method() == http::verb::get && IsEndpoint(path)) {
            // target still points into the parser, so the parser can be reset only after this
            // call.
            reply = service.Get(client, target);
        } else if (req.method() == http::verb::unknown) {
            reply = JsonError(400, "bad request");
        } else {
            reply = JsonError(404, "not found");
        }
        parser.reset();
        Send(std::move(reply), std::move(line), keepAlive, http10);
    }

    // Writes the reply (within the deadline), logs it, and waits for the next request.
    void Send(Reply reply, std::string line, bool keepAlive, bool http10) {
        if (closed) return;
        line += std::to_string(reply.status);
        line += ' ';
        line += std::to_string(reply.body.size());
        // Kept in a member because the write is asynchronous and needs the bytes until it
        // completes. The next request is read only after that, so one buffer is enough.
        out = Serialize(reply, keepAlive, http10);
        SetDeadline(service.options.requestTimeoutMillis);
        asio::async_write(socket, asio::buffer(out),
                          [self = shared_from_this(), line = std::move(line), keepAlive](beast::error_code ec,
                                                                                         std::size_t) {
                              if (self->closed) return;
                              self->ClearDeadline();
                              // Logged only after a complete write, so a request whose client left
                              // early has no line.
                              if (!ec) self->service.LogLine(line);
                              if (ec) {
                                  self->Close();
                              } else if (!keepAlive) {
                                  self->Drain();
                              } else {
                                  self->WaitForRequest();
                              }
                          });
    }

    // After a last reply: stop sending, read and drop what the client still sends until
    // it closes (or a short while has passed), so the reply is not lost to a reset.
    void Drain() {
        beast::error_code ignored;
        socket.shutdown(tcp::socket::shutdown_send, ignored);
        // At most one second, and less if the request timeout is shorter: 5000 ms becomes 1000,
        // while 300 stays 300.
        SetDeadline(std::min(service.options.requestTimeoutMillis, 1000));
        DrainSome();
    }
    // Repeats until the client closes or the deadline from Drain expires. The deadline is not
    // renewed as bytes arrive, so a client that keeps sending is still cut off.
    void DrainSome() {
        socket.async_read_some(asio::buffer(scratch),
                               [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                   if (ec || self->closed) {
                                       self->Close();
                                       return;
                                   }
                                   self->DrainSome();
                               });
    }

    HttpService::Impl& service;
    Loop& loop;
    tcp::socket socket;
    asio::steady_timer timer;
    // Number of the latest deadline; a timer handler carrying an older number does nothing.
    std::uint64_t deadline = 0;
    // Outlives each request: bytes read past the end of one message stay here as the start of the
    // next.
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    std::string out;
    char scratch[4096];
    // The address of the socket's peer, which is the key in perAddress, not the one a proxy
    // forwards. Together with counted it lets the destructor undo exactly what Admit added.
    const std::string address;
    const bool counted;
    bool closed = false;
    bool idle = false;
    std::list<std::weak_ptr<Connection>>::iterator idleAt;
};

HttpService::Impl::Impl(Leaderboard& board, const ServiceOptions& settings, LogSink sink)
    : options(settings), leaderboard(board),
      daily(settings.db.empty() ? nullptr : DailyStore::Open(settings.db)), log(std::move(sink)),
      readLimiter(settings.readRate, settings.readBurst),
      uploadLimiter(settings.uploadRate, settings.uploadBurst) {
    int threads = options.threads;
    // The number of hardware threads can be reported as 0, so it is held between 1 and 16: 0 gives
    // 1 loop, 8 gives 8 and 64 gives 16. A positive option is used as it is.
    if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    for (int i = 0; i < threads; ++i)
        loops.push_back(std::make_unique<Loop>());
}

HttpService::Impl::~Impl() {
    Stop();
    // Uploads still being committed answer into their loops: wait for them.
    std::unique_lock lock(inFlightMutex);
    // The answers use the loops, so these must still exist until the last one has been posted. The
    // loops no longer run by now, and such replies are dropped unsent.
    inFlightDone.wait(lock, [&] { return uploadsInFlight.load() == 0; });
    lock.unlock();
    // The timers and the acceptor belong to the first loop's io_context and must be gone before it
    // is destroyed below.
    acceptRetry.reset();
    refusalReport.reset();
    acceptor.reset();
    // The loops go first: their pending work holds the connections, which report to
    // the counts below as they go.
    loops.clear();
    log.Flush();
}

// Tries the resolved endpoints in order and keeps the first that opens, binds and listens; a host
// name may resolve to several. Throws when none does.
int HttpService::Impl::Bind() {
    asio::io_context& io = loops.front()->io;
    tcp::resolver resolver(io);
    auto endpoints = resolver.resolve(options.host, std::to_string(options.port),
                                      tcp::resolver::passive | tcp::resolver::numeric_service);
    beast::error_code ec;
    for (const auto& entry : endpoints) {
        tcp::acceptor candidate(io);
        candidate.open(entry.endpoint().protocol(), ec);
        if (ec) continue;
        // Reuse the address after a restart, but not the port: a second service started
        // by mistake on the same port must fail instead of silently sharing it.
        candidate.set_option(asio::socket_base::reuse_address(true), ec);
        candidate.bind(entry.endpoint(), ec);
        if (ec) continue;
        candidate.listen(asio::socket_base::max_listen_connections, ec);
        if (ec) continue;
        // Read back from the socket, because with port 0 the system picks a free one.
        port = candidate.local_endpoint().port();
        acceptor.emplace(std::move(candidate));
        return port;
    }
    throw std::runtime_error("cannot listen on " + options.host + ":" + std::to_string(options.port));
}

// Blocks until Stop: the first loop runs on the calling thread, the others on threads started here
// and joined before it returns.
void HttpService::Impl::Run() {
    if (!acceptor) Bind();
    {
        std::lock_guard lock(runMutex);
        if (stopping) return;
        running = true;
    }
    acceptRetry.emplace(loops.front()->io);
    refusalReport.emplace(loops.front()->io);
    // Posted rather than called, so that accepting begins on the first loop's thread and an
    // exception in it is caught by RunLoop.
    asio::post(loops.front()->io, [this] {
        Accept();
        ReportRefusals();
    });
    // Without a guard, run() would return at once on a loop that has no connection yet, and
    // sockets dealt to it later would never be served.
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
    for (auto& loop : loops)
        guards.push_back(asio::make_work_guard(loop->io));
    for (std::size_t i = 1; i < loops.size(); ++i)
        loops[i]->thread = std::thread([this, &io = loops[i]->io] { RunLoop(io); });
    RunLoop(loops.front()->io);
    for (std::size_t i = 1; i < loops.size(); ++i)
        loops[i]->thread.join();
    std::lock_guard lock(runMutex);
    running = false;
    runFinished.notify_all();
}

void HttpService::Impl::Start() {
    // Binding on the caller's thread lets a failure reach the caller as an exception, and makes
    // the port known by the time this returns.
    if (!acceptor) Bind();
    runner = std::thread([this] { Run(); });
}

void HttpService::Impl::Stop() {
    {
        std::lock_guard lock(runMutex);
        stopping = true;
    }
    // Makes run() return in spite of the work guards. Handlers that have not run stay queued until
    // the loops are destroyed. A loop stopped before it starts running returns at once too.
    for (auto& loop : loops)
        loop->io.stop();
    if (runner.joinable() && runner.get_id() != std::this_thread::get_id()) runner.join();
    std::unique_lock lock(runMutex);
    runFinished.wait(lock, [&] { return !running; });
}

void HttpService::Impl::RunLoop(asio::io_context& io) {
    // A failure inside one request must not stop the loop with all its connections.
    for (;;) {
        try {
            // Returns normally only when the loop is stopped or out of work. After an exception
            // run() may simply be called again and goes on with the remaining handlers.
            io.run();
            return;
        } catch (const std::exception& e) {
            LogError(e.what());
        }
    }
}

// Compares the address as text, so a proxy must be listed exactly as Asio prints its address.
bool HttpService::Impl::Trusted(const std::string& peer) const {
    return std::find(options.trustedProxies.begin(), options.trustedProxies.end(), peer) !=
           options.trustedProxies.end();
}

void HttpService::Impl::Accept() {
    // The loop is chosen before the socket arrives, because the new socket is created on it. With
    // three loops the turns go 0, 1, 2, 0.
    Loop& loop = *loops[nextLoop];
    nextLoop = (nextLoop + 1) % loops.size();
    acceptor->async_accept(loop.io, [this, &loop](beast::error_code ec, tcp::socket socket) {
        if (stopping) return;
        if (ec) {
            // Out of descriptors, most likely: try again shortly rather than spin.
            if (ec != asio::error::operation_aborted) LogError("accept: " + ec.message());
            acceptRetry->expires_after(std::chrono::milliseconds(50));
            acceptRetry->async_wait([this](beast::error_code) {
                if (!stopping) Accept();
            });
            return;
        }
        Admit(loop, std::move(socket));
        Accept();
    });
}

// Runs on the first loop's thread. The connection is counted for its address first and against the
// total second, so a refusal at the second step has to give back the first.
void HttpService::Impl::Admit(Loop& loop, tcp::socket socket) {
    beast::error_code ec;
    tcp::endpoint peer = socket.remote_endpoint(ec);
    if (ec) return;
    std::string address = peer.address().to_string();
    auto refuse = [&](std::atomic<std::int64_t>& counter) {
        ++counter;
        // Non-blocking, so a slow client cannot hold up accepting; for the limit per address this
        // also runs with addressMutex held.
        socket.non_blocking(true, ec);
        socket.send(asio::buffer(RefusalBytes()), 0, ec);
        socket.shutdown(tcp::socket::shutdown_both, ec);
        socket.close(ec);
    };
    // A trusted proxy carries many clients over one address, so the limit per address does not
    // apply to it.
    bool counted = !Trusted(address);
    if (counted) {
        std::lock_guard lock(addressMutex);
        int& held = perAddress[address];
        if (held >= options.maxConnectionsPerAddress) {
            refuse(refusedOverAddress);
            return;
        }
        ++held;
    }
    // CloseOneIdle only schedules the closing, so the new connection is let in before the old one
    // has gone, and the count can stand above the maximum for a moment.
    if (open.load() >= options.maxConnections && !CloseOneIdle()) {
        Released(address, counted);
        refuse(refusedOverTotal);
        return;
    }
    ++open;
    socket.set_option(tcp::no_delay(true), ec);
    // The socket belongs to its loop already; the connection starts there.
    auto connection =
        std::make_shared<Connection>(*this, loop, std::move(socket), std::move(address), counted);
    // Start enters the idle list and sets timers, which only the loop's own thread may do; this
    // code runs on the first loop's.
    asio::post(loop.io, [connection] { connection->Start(); });
}

bool HttpService::Impl::CloseOneIdle() {
    Loop* fullest = nullptr;
    for (auto& loop : loops) {
        if (loop->idleCount.load() > 0 && (!fullest || loop->idleCount.load() > fullest->idleCount.load())) {
            fullest = loop.get();
        }
    }
    if (!fullest) return false;
    // The idle list may be touched only by its own loop's thread, so the closing is posted there.
    // If the list has emptied by then, nothing is closed.
    asio::post(fullest->io, [fullest] {
        while (!fullest->idle.empty()) {
            std::shared_ptr<Connection> oldest = fullest->idle.front().lock();
            if (!oldest) {
                fullest->idle.pop_front();
                --fullest->idleCount;
                continue;
            }
            oldest->Close();
            return;
        }
    });
    return true;
}

// Erases the entry when its count reaches zero, so the map does not keep addresses that have left:
// of two connections, the first to go takes 2 to 1, the second removes the entry.
void HttpService::Impl::Released(const std::string& address, bool counted) {
    if (counted) {
        std::lock_guard lock(addressMutex);
        auto it = perAddress.find(address);
        if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
    }
}

void HttpService::Impl::ReportRefusals() {
    refusalReport->expires_after(std::chrono::seconds(10));
    refusalReport->async_wait([this](beast::error_code ec) {
        if (ec || stopping) return;
        // Reads and resets in one step, so a refusal counted meanwhile goes into the next report
        // instead of being lost.
        std::int64_t overAddress = refusedOverAddress.exchange(0);
        std::int64_t overTotal = refusedOverTotal.exchange(0);
        if (overAddress > 0) {
            log.Write("refused " + std::to_string(overAddress) +
                      " connections in 10 s: their address held too many already");
        }
        if (overTotal > 0) {
            log.Write("refused " + std::to_string(overTotal) + " connections in 10 s: none idle to close");
        }
        ReportRefusals();
    });
}

// The result is the key for both rate limiters and the name in the log. The header counts only
// when the peer is a listed proxy; when it is missing, empty or over 64 characters, the peer's own
// address is used.
std::string HttpService::Impl::ClientAddress(const std::string& peer,
                                             const http::request<http::string_body>& req) const {
    if (Trusted(peer)) {
        auto it = req.find("X-Real-IP");
        if (it != req.end()) {
            std::string_view forwarded = View(it->value());
            if (!forwarded.empty() && forwarded.size() <= 64) return std::string(forwarded);
        }
    }
    return peer;
}

Reply HttpService::Impl::Get(const std::string& address, std::string_view target) {
    if (!readLimiter.Allow(address)) return JsonError(429, "too many requests");
    std::size_t mark = target.find('?');
    std::string_view query = mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
    // The daily challenge looks at the query first; only a query it does not claim goes on to the
    // ordinary parser.
    if (std::optional<Reply> reply = DailyGet(query)) return *reply;
    QueryRequest request = RequestParser::ParseQuery(query);
    try {
        switch (request.kind) {
        case QueryRequest::Kind::Page:
            return {200, leaderboard.PageJson(request.page, request.verifiedOnly)};
        case QueryRequest::Kind::User:
            return {200, leaderboard.UserJson(request.userId)};
        case QueryRequest::Kind::Replay: {
            if (!request.daily.empty()) return DailyReplay(request.handle, request.daily);
            std::optional<std::string> bytes = leaderboard.ReplayBytes(request.handle);
            if (!bytes) return JsonError(404, "no replay");
            return {200, std::move(*bytes), "application/octet-stream"};
        }
        case QueryRequest::Kind::Invalid:
            break;
        }
    } catch (const std::exception& e) {
        LogError(e.what());
        return JsonError(500, "internal error");
    }
    return JsonError(400, request.error);
}

void HttpService::Impl::Post(const std::string& address, const std::string& body,
                             std::function<void(Reply)> answer) {
    // Checked before any parsing, so an upload over the rate costs little.
    if (!uploadLimiter.Allow(address)) {
        answer(JsonError(429, "too many requests"));
        return;
    }
    UploadRequest request = RequestParser::ParseUpload(body);
    if (!request.upload) {
        answer(JsonError(400, request.error));
        return;
    }
    DailyFields fields = Daily::ParseFields(body, WallSeconds());
    if (!fields.error.empty()) {
        answer(JsonError(400, fields.error));
        return;
    }
    // A date marks a daily run. It is saved and answered on this thread, while other uploads go
    // through SaveAsync below.
    if (!fields.date.empty()) {
        answer(DailyPost(*request.upload, fields));
        return;
    }
    try {
        // Noted now because the callback runs later and needs only this flag: a run with a replay
        // is reported as pending, one without as none.
        const bool checked = !request.upload->replay.empty();
        leaderboard.SaveAsync(
            *request.upload, [this, answer, checked](UploadOutcome outcome, std::exception_ptr error) {
                if (error) {
                    try {
                        std::rethrow_exception(error);
                    } catch (const std::exception& e) {
                        LogError(e.what());
                    } catch (...) {
                        LogError("unknown");
                    }
                    answer(JsonError(500, "internal error"));
                    return;
                }
                if (outcome == UploadOutcome::Kept) {
                    answer({200, R"({"ok":true,"stored":false})"});
                } else {
                    answer({200, checked ? R"({"ok":true,"stored":true,"verified":"pending"})"
                                         : R"({"ok":true,"stored":true,"verified":"none"})"});
                }
            });
    } catch (const std::exception& e) {
        LogError(e.what());
        answer(JsonError(500, "internal error"));
    }
}

std::optional<Reply> HttpService::Impl::DailyGet(std::string_view query) {
    std::optional<DailyQuery> request = Daily::ParseQuery(query, WallSeconds());
    if (!request) return std::nullopt;
    try {
        switch (request->kind) {
        case DailyQuery::Kind::Seed:
            return Reply{200, Daily::SeedJson(WallSeconds(), options.dailySalt)};
        case DailyQuery::Kind::Board: {
            if (!daily) return JsonError(503, "no daily board");
            constexpr std::int64_t PAGE_SIZE = 10;
            // Pages count from 1, so page 3 starts at offset 20. Widening before the
            // multiplication keeps a large page number from overflowing an int.
            std::int64_t offset = (static_cast<std::int64_t>(request->page) - 1) * PAGE_SIZE;
            return Reply{200, Daily::PageJson(daily->Page(request->date, offset, PAGE_SIZE))};
        }
        case DailyQuery::Kind::Invalid:
            break;
        }
    } catch (const std::exception& e) {
        LogError(e.what());
        return JsonError(500, "internal error");
    }
    return JsonError(400, request->error);
}

// Waits for the store and returns the reply itself. The run carries the digest and handle derived
// from the user id, not the id.
Reply HttpService::Impl::DailyPost(const Upload& upload, const DailyFields& fields) {
    if (!daily) return JsonError(503, "no daily board");
    RunToStore run;
    run.digest = PlayerKey::Digest(upload.userId);
    run.handle = PlayerKey::Handle(run.digest);
    run.userName = upload.userName;
    run.deviceModel = upload.deviceModel;
    run.mapName = upload.mapName;
    run.levelName = upload.levelName;
    run.days = upload.days;
    run.zombiesKilled = upload.zombiesKilled;
    try {
        // Only the player's first attempt of the day counts: later ones change nothing.
        bool stored = daily->SaveFirst(fields.date, run, fields.replayBase64, WallSeconds());
        // The stored run's replay waits for its check: a verifier may take it now.
        if (stored && leaderboard.onPending) leaderboard.onPending();
        return {200, stored ? R"({"ok":true,"stored":true,"verified":"pending"})"
                            : R"({"ok":true,"stored":false})"};
    } catch (const std::exception& e) {
        LogError(e.what());
        return JsonError(500, "internal error");
    }
}

// Called inside the try block of Get, so a store failure here becomes a 500 there. An absent
// replay and one that does not decode both give 404.
Reply HttpService::Impl::DailyReplay(const std::string& handle, const std::string& date) {
    if (!Daily::IsDate(date)) return JsonError(400, "daily must be a date written YYYY-MM-DD");
    if (!daily) return JsonError(404, "no replay");
    std::optional<std::string> stored = daily->FindReplay(date, handle);
    std::optional<std::string> bytes = stored ? RequestParser::DecodeBase64(*stored) : std::nullopt;
    if (!bytes) return JsonError(404, "no replay");
    return {200, std::move(*bytes), "application/octet-stream"};
}

HttpService::HttpService(Leaderboard& leaderboard, const ServiceOptions& options, LogSink log)
    : impl(std::make_unique<Impl>(leaderboard, options, std::move(log))) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs for deleting it.
HttpService::~HttpService() = default;

int HttpService::Bind() {
    return impl->Bind();
}

void HttpService::Run() {
    impl->Run();
}

void HttpService::Start() {
    impl->Start();
}

void HttpService::Stop() {
    impl->Stop();
}

void HttpService::FlushLog() {
    impl->FlushLog();
}

// Gives 0 until Bind has succeeded.
int HttpService::Port() const {
    return impl->Port();
}

} // namespace talom::server
