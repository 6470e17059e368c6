/*
 * Runs a real HTTP server on its own thread and answers requests through the test's function. The
 * handler records each query before answering it, and the mutex guards that list between the
 * server's threads and the test's.
 */
#include "support/FakeWeb.h"

#include <httplib.h>

#include <chrono>

namespace talom::test {

FakeWeb::FakeWeb(Route r) : route(std::move(r)), server(std::make_unique<httplib::Server>()) {
    server->Get("/index.php", [this](const httplib::Request& req, httplib::Response& res) {
        // The query as the game sent it, before the server's own decoding.
        const std::size_t q = req.target.find('?');
        const std::string query = q == std::string::npos ? "" : req.target.substr(q + 1);
        {
            // The lock ends before the route and the delay run, so Queries can be called from the
            // route or during a slow answer.
            std::lock_guard lock(mutex);
            queries.push_back(query);
        }
        const Answer answer = route(query);
        if (answer.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
        res.status = answer.status;
        res.set_content(answer.body, answer.type);
    });
    port = server->bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server->listen_after_bind(); });
    while (!server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeWeb::~FakeWeb() {
    Stop();
}

void FakeWeb::Stop() {
    server->stop();
    // The joinable check lets the destructor call Stop again after a test has already done so.
    if (thread.joinable()) thread.join();
}

std::string FakeWeb::Url() const {
    return "http://127.0.0.1:" + std::to_string(port) + "/index.php";
}

std::vector<std::string> FakeWeb::Queries() const {
    std::lock_guard lock(mutex);
    return queries;
}

int FakeWeb::Asked(const std::string& prefix) const {
    int n = 0;
    for (const std::string& q : Queries())
        if (q.starts_with(prefix)) ++n;
    return n;
}

} // namespace talom::test
