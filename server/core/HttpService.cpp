#include "server/core/HttpService.h"

#include "server/core/RequestParser.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>

namespace talom::server {

HttpService::HttpService(Leaderboard& board, const ServiceOptions& settings, LogSink sink)
    : leaderboard(board), options(settings), log(std::move(sink)),
      readLimiter(settings.readRate, settings.readBurst),
      uploadLimiter(settings.uploadRate, settings.uploadBurst), server(std::make_unique<httplib::Server>()) {
    int threads = options.threads;
    server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    server->set_payload_max_length(ServiceOptions::MaxBodyBytes);
    server->set_keep_alive_max_count(100000);
    server->set_read_timeout(5);
    server->set_write_timeout(5);
    server->set_tcp_nodelay(true);
    server->set_socket_options([this](socket_t sock) {
        // Reuse the address after a restart, but not the port: a second service started
        // by mistake on the same port must fail instead of silently sharing it.
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket = sock;
    });
    server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        return HandleGet(req, res) ? httplib::Server::HandlerResponse::Handled
                                   : httplib::Server::HandlerResponse::Unhandled;
    });
    auto post = [this](const httplib::Request& req, httplib::Response& res) { HandlePost(req, res); };
    server->Post("/index.php", post);
    server->Post("/talom/index.php", post);
    server->set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            const char* message = res.status == 404   ? "not found"
                                  : res.status == 413 ? "request too large"
                                  : res.status == 429 ? "too many requests"
                                  : res.status >= 500 ? "internal error"
                                                      : "bad request";
            SendError(res, res.status, message);
            return httplib::Server::HandlerResponse::Handled;
        }));
    server->set_exception_handler(
        [this](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown";
            try {
                std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            if (log) log("error: " + what);
            SendError(res, 500, "internal error");
        });
    if (!options.quiet) {
        server->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
            // The path only: the query and the body can hold a player identifier.
            if (log) {
                log(ClientAddress(req) + " " + req.method + " " + req.path + " " +
                    std::to_string(res.status) + " " + std::to_string(res.body.size()));
            }
        });
    }
}

HttpService::~HttpService() {
    Stop();
}

int HttpService::Bind() {
    if (options.port == 0) {
        port = server->bind_to_any_port(options.host);
        if (port <= 0) throw std::runtime_error("cannot listen on " + options.host);
    } else {
        if (!server->bind_to_port(options.host, options.port)) {
            throw std::runtime_error("cannot listen on " + options.host + ":" + std::to_string(options.port));
        }
        port = options.port;
    }
    // The library listens with a tiny backlog; give bursts of new connections room.
    if (listenSocket >= 0) ::listen(listenSocket, SOMAXCONN);
    return port;
}

void HttpService::Run() {
    server->listen_after_bind();
}

void HttpService::Start() {
    thread = std::thread([this] { Run(); });
    while (!server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HttpService::Stop() {
    server->stop();
    if (thread.joinable()) thread.join();
}

bool HttpService::IsEndpoint(const std::string& path) {
    return path == "/index.php" || path == "/talom/index.php";
}

std::string HttpService::ClientAddress(const httplib::Request& req) const {
    bool trusted = false;
    for (const std::string& proxy : options.trustedProxies)
        trusted = trusted || proxy == req.remote_addr;
    if (trusted) {
        std::string forwarded = req.get_header_value("X-Real-IP");
        if (!forwarded.empty() && forwarded.size() <= 64) return forwarded;
    }
    return req.remote_addr;
}

void HttpService::SendJson(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "application/json; charset=utf-8");
}

void HttpService::SendError(httplib::Response& res, int status, const std::string& message) {
    SendJson(res, status, nlohmann::json{{"error", message}}.dump());
}

bool HttpService::HandleGet(const httplib::Request& req, httplib::Response& res) {
    if (req.method != "GET" || !IsEndpoint(req.path)) return false;
    if (!readLimiter.Allow(ClientAddress(req))) {
        SendError(res, 429, "too many requests");
        return true;
    }
    std::size_t mark = req.target.find('?');
    std::string_view query =
        mark == std::string::npos ? std::string_view() : std::string_view(req.target).substr(mark + 1);
    QueryRequest request = RequestParser::ParseQuery(query);
    switch (request.kind) {
    case QueryRequest::Kind::Page:
        SendJson(res, 200, leaderboard.PageJson(request.page));
        break;
    case QueryRequest::Kind::User:
        SendJson(res, 200, leaderboard.UserJson(request.userId));
        break;
    case QueryRequest::Kind::Invalid:
        SendError(res, 400, request.error);
        break;
    }
    return true;
}

void HttpService::HandlePost(const httplib::Request& req, httplib::Response& res) {
    if (!uploadLimiter.Allow(ClientAddress(req))) {
        SendError(res, 429, "too many requests");
        return;
    }
    UploadRequest request = RequestParser::ParseUpload(req.body);
    if (!request.upload) {
        SendError(res, 400, request.error);
        return;
    }
    UploadOutcome outcome = leaderboard.Save(*request.upload);
    SendJson(res, 200,
             outcome == UploadOutcome::Kept ? R"({"ok":true,"stored":false})"
                                            : R"({"ok":true,"stored":true})");
}

} // namespace talom::server
