// How the service treats connections: per-address limits, the request deadline, room
// made under pressure, and a log no client can write lines into.
#include "ServiceFixture.h"

#include "server/core/AccessLog.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

namespace talom::server::test {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A plain TCP client, connected from a chosen loopback address (127.0.0.2 is another
// client as far as the service can tell).
class RawClient {
  public:
    RawClient(int port, const char* from = "127.0.0.1") {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(fd); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Send(const std::string& bytes) {
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Reads until the reply to one request is complete (or the service closes, or `wait`
    // passes); returns what came.
    std::string ReadReply(std::chrono::milliseconds wait = 2000ms) {
        std::string got;
        auto until = Clock::now() + wait;
        while (Clock::now() < until) {
            std::size_t head = got.find("\r\n\r\n");
            if (head != std::string::npos) {
                std::smatch m;
                std::string headers = got.substr(0, head);
                if (std::regex_search(headers, m, std::regex("Content-Length: (\\d+)")) &&
                    got.size() >= head + 4 + std::stoul(m[1])) {
                    return got;
                }
            }
            if (!WaitReadable(until)) break;
            char chunk[4096];
            ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            got.append(chunk, static_cast<std::size_t>(n));
        }
        return got;
    }
    // True once the service has closed the connection (reads end), within `wait`.
    bool ClosedWithin(std::chrono::milliseconds wait) {
        auto until = Clock::now() + wait;
        while (WaitReadable(until)) {
            char chunk[4096];
            ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return true;
        }
        return false;
    }
    bool Closed() {
        char byte;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) return false;
        return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
    }
    bool connected = false;

  private:
    bool WaitReadable(Clock::time_point until) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, static_cast<int>(left)) > 0;
    }
    int fd = -1;
};

const std::string PAGE_REQUEST = "GET /index.php?leaderboard=1 HTTP/1.1\r\nHost: t\r\n\r\n";

int Status(const std::string& reply) {
    return reply.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(reply.substr(9, 3)) : 0;
}

class Connections : public ServiceFixture {};

TEST_P(Connections, OneAddressCannotHoldMoreThanItsShare) {
    ServiceOptions options = TestOptions();
    options.maxConnectionsPerAddress = 4;
    StartService(options);
    // Four silent connections, as a slow-loris client opens them.
    std::vector<std::unique_ptr<RawClient>> hoard;
    for (int i = 0; i < 4; ++i)
        hoard.push_back(std::make_unique<RawClient>(service->Port()));
    std::this_thread::sleep_for(50ms);
    // A fifth from the same address is refused at once, with a reason.
    RawClient fifth(service->Port());
    std::string refusal = fifth.ReadReply(1000ms);
    EXPECT_EQ(Status(refusal), 503) << refusal;
    EXPECT_NE(refusal.find(R"({"error":"too many connections"})"), std::string::npos) << refusal;
    EXPECT_TRUE(fifth.ClosedWithin(1000ms));
    // Another address is served meanwhile, on a connection of its own.
    RawClient other(service->Port(), "127.0.0.2");
    ASSERT_TRUE(other.Send(PAGE_REQUEST));
    EXPECT_EQ(Status(other.ReadReply()), 200);
    // The hoard's own connections still work, and once they go the address may connect again.
    ASSERT_TRUE(hoard[0]->Send(PAGE_REQUEST));
    EXPECT_EQ(Status(hoard[0]->ReadReply()), 200);
    hoard.clear();
    std::this_thread::sleep_for(100ms);
    RawClient again(service->Port());
    ASSERT_TRUE(again.Send(PAGE_REQUEST));
    EXPECT_EQ(Status(again.ReadReply()), 200);
}

TEST_P(Connections, ARequestMustArriveWholeWithinTheDeadline) {
    ServiceOptions options = TestOptions();
    options.requestTimeoutMillis = 400;
    options.idleTimeoutMillis = 3000;
    StartService(options);
    // Headers a line at a time, each well within any per-read timeout.
    RawClient loris(service->Port());
    ASSERT_TRUE(loris.Send("GET /index.php?leaderboard=1 HTTP/1.1\r\n"));
    auto start = Clock::now();
    bool cut = false;
    for (int i = 0; i < 30 && !cut; ++i) {
        std::this_thread::sleep_for(100ms);
        cut = loris.Closed() || !loris.Send("X-Slow: " + std::to_string(i) + "\r\n");
    }
    auto held = Clock::now() - start;
    EXPECT_TRUE(cut);
    EXPECT_LT(held, 1500ms);
    EXPECT_GE(held, 300ms);
    // A body trickled in after complete headers is cut off the same way.
    RawClient slowBody(service->Port());
    ASSERT_TRUE(slowBody.Send("POST /index.php HTTP/1.1\r\nHost: t\r\nContent-Type: "
                              "application/x-www-form-urlencoded\r\nContent-Length: 200\r\n\r\n"));
    cut = false;
    for (int i = 0; i < 30 && !cut; ++i) {
        std::this_thread::sleep_for(100ms);
        cut = slowBody.Closed() || !slowBody.Send("x");
    }
    EXPECT_TRUE(cut);
    // A request sent in pieces that arrives whole in time is answered, and the connection
    // then waits for the next request for the idle time, not the request deadline.
    RawClient patient(service->Port());
    ASSERT_TRUE(patient.Send("GET /index.php?leader"));
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(patient.Send("board=1 HTTP/1.1\r\nHost: t\r\n"));
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(patient.Send("\r\n"));
    EXPECT_EQ(Status(patient.ReadReply()), 200);
    std::this_thread::sleep_for(800ms);
    ASSERT_TRUE(patient.Send(PAGE_REQUEST));
    EXPECT_EQ(Status(patient.ReadReply()), 200);
}

TEST_P(Connections, UnderPressureTheLongestIdleConnectionMakesRoom) {
    ServiceOptions options = TestOptions();
    options.maxConnections = 4;
    StartService(options);
    // Four keep-alive connections, each idle after one request; the first is the oldest.
    std::vector<std::unique_ptr<RawClient>> kept;
    for (int i = 0; i < 4; ++i) {
        kept.push_back(std::make_unique<RawClient>(service->Port()));
        ASSERT_TRUE(kept.back()->Send(PAGE_REQUEST));
        ASSERT_EQ(Status(kept.back()->ReadReply()), 200);
        std::this_thread::sleep_for(20ms);
    }
    RawClient newcomer(service->Port());
    ASSERT_TRUE(newcomer.Send(PAGE_REQUEST));
    EXPECT_EQ(Status(newcomer.ReadReply()), 200);
    EXPECT_TRUE(kept[0]->ClosedWithin(1000ms));
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(kept[i]->Closed()) << i;
    // With every connection busy in a request there is nothing to close: refused.
    for (int i = 1; i < 4; ++i)
        ASSERT_TRUE(kept[i]->Send("GET /index.php?leaderboard=1 HTTP/1.1\r\n"));
    ASSERT_TRUE(newcomer.Send("GET /index.php?leaderboard=1 HTTP/1.1\r\n"));
    std::this_thread::sleep_for(50ms);
    RawClient late(service->Port());
    EXPECT_EQ(Status(late.ReadReply(1000ms)), 503);
}

TEST_P(Connections, NoClientCanWriteALineOfItsOwnIntoTheLog) {
    ServiceOptions options = TestOptions();
    options.trustedProxies = {"127.0.0.1"};
    StartService(options);
    RawClient proxy(service->Port());
    // A path whose escape would end the line, and a forwarded address that tries to pass
    // for a whole line of its own.
    ASSERT_TRUE(proxy.Send("GET /index.php%0a10.6.6.6%20GET%20/admin%20200%200?leaderboard=1 HTTP/1.1\r\n"
                           "Host: t\r\n\r\n"));
    EXPECT_EQ(Status(proxy.ReadReply()), 404);
    ASSERT_TRUE(proxy.Send("GET /index.php?leaderboard=1 HTTP/1.1\r\nHost: t\r\n"
                           "X-Real-IP: 10.0.0.9 GET /forged 200 0\t\"\\\xff\r\n\r\n"));
    EXPECT_EQ(Status(proxy.ReadReply()), 200);
    ASSERT_TRUE(proxy.Send("G\x01T /index.php HTTP/1.1\r\nHost: t\r\n\r\n"));
    EXPECT_EQ(Status(proxy.ReadReply()), 400);
    std::this_thread::sleep_for(100ms);
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    const std::regex shape(R"([!-~]+ [!-~]+ [!-~]+ \d{3} \d+)");
    for (const std::string& line : lines)
        EXPECT_TRUE(std::regex_match(line, shape)) << line;
    EXPECT_EQ(lines[0], "127.0.0.1 GET /index.php%0a10.6.6.6%20GET%20/admin%20200%200 404 21");
    EXPECT_EQ(lines[1].substr(0, lines[1].find(" GET /index.php ")),
              R"(10.0.0.9\x20GET\x20/forged\x20200\x200\x09\x22\x5c\xff)");
    EXPECT_EQ(lines[2].rfind("127.0.0.1 - - 400 ", 0), 0u) << lines[2];
}

TEST(AccessLog, EscapesEverythingThatCouldEndOrSplitAField) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"GET", "GET"},
        {"/talom/index.php", "/talom/index.php"},
        {"a\nb", R"(a\x0ab)"},
        {"a\r\n", R"(a\x0d\x0a)"},
        {"two words", R"(two\x20words)"},
        {"\"quoted\"", R"(\x22quoted\x22)"},
        {"back\\slash", R"(back\x5cslash)"},
        {"\x1b[2J", R"(\x1b[2J)"},
        {"\x7f", R"(\x7f)"},
        {"\xc3\xa9", R"(\xc3\xa9)"},
        {std::string("nul\0", 4), R"(nul\x00)"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(AccessLog::Escape(text), escaped) << escaped;
}

TEST(AccessLog, HandsOnEveryLineInBlocksAndAtTheEnd) {
    std::mutex mutex;
    std::string received;
    int blocks = 0;
    {
        AccessLog log(
            [&](const std::string& lines) {
                std::lock_guard lock(mutex);
                received += lines;
                ++blocks;
            },
            std::chrono::hours(1));
        std::vector<std::thread> writers;
        for (int t = 0; t < 4; ++t) {
            writers.emplace_back([&log, t] {
                for (int i = 0; i < 1000; ++i)
                    log.Write("t" + std::to_string(t) + " " + std::to_string(i));
            });
        }
        for (auto& w : writers)
            w.join();
        log.Flush();
        std::lock_guard lock(mutex);
        EXPECT_EQ(std::count(received.begin(), received.end(), '\n'), 4000);
        log.Write("last");
    }
    // The last line comes with the log's end, not lost to the long flush interval.
    EXPECT_EQ(received.substr(received.size() - 5), "last\n");
    EXPECT_LT(blocks, 100);
}

INSTANTIATE_TEST_SUITE_P(Stores, Connections, ::testing::Values("sqlite"), BackendName);

} // namespace

} // namespace talom::server::test
