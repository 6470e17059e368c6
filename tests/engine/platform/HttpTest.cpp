/*
 * Drives the HTTP client against a real local server and checks results, error texts and the bytes
 * that went over the wire. A request starts with Get or PostForm, is finished in the background,
 * and then waits, counted by ReadyCount, until Poll on the test's thread fills in its result and
 * sets isDone. The fixture's handlers echo what they received, so the reply text shows what was
 * sent. The client's state is static and outlives a test, so TearDown shuts it down and restores
 * the time-out. Address parsing and the encoders are tested without a server.
 */
#include "engine/platform/Http.h"

#include "engine/platform/HttpTestSupport.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using talom::engine::HttpClient;
using talom::engine::HttpRequest;
using talom::engine::HttpResult;
using talom::test::PollUntilDone;
using talom::test::WaitReady;

namespace {

using namespace std::chrono_literals;

// A port on the loopback that nothing listens on: bound, read back and closed again.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // The port is left at 0, so the kernel picks a free one, and getsockname then overwrites addr
    // with the real number in network byte order.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// A real server on 127.0.0.1 and an ephemeral port, standing in for the leaderboard.
class HttpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Echoes the decoded parameters and then the raw target, so one reply shows both what the
        // server understood and what the client wrote on the request line.
        server.Get("/index.php", [](const httplib::Request& req, httplib::Response& res) {
            std::string reply = "{";
            for (const auto& [key, value] : req.params)
                reply += "\"" + key + "\":\"" + value + "\",";
            reply += "\"target\":\"" + req.target + "\"}";
            res.set_content(reply, "application/json");
        });
        server.Post("/index.php", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "\n" + req.body, "text/plain");
        });
        // Holds the reply until Release opens the gate. The predicate also covers a release that
        // came before the wait, and the 10 s limit keeps a forgotten release from blocking the
        // server for good.
        server.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(gateMutex);
            gateOpen.wait_for(lock, 10s, [this] { return released; });
            res.set_content("late", "text/plain");
        });
        server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            // The query in the new address marks the reply, so a test can tell that the second
            // request was made.
            res.set_redirect("/index.php?from=redirect");
        });
        // Binding happens here rather than on the listener thread, so the port is known before a
        // test builds an address from it.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        listener = std::thread([this] { server.listen_after_bind(); });
        // stop() is only heard once the server runs, so wait for that (bounded).
        for (int i = 0; i < 5000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(server.is_running());
        base = "http://127.0.0.1:" + std::to_string(port);
    }

    void TearDown() override {
        // The gate opens first: a handler still waiting in /held would otherwise delay stopping
        // the server and joining its thread by up to 10 s.
        Release();
        HttpClient::Shutdown();
        // SlowReplyIsCutOffAtTheTimeOut lowers this static value, and later tests would inherit
        // it.
        HttpClient::timeoutSeconds = 15;
        server.stop();
        listener.join();
    }

    void Release() {
        std::lock_guard lock(gateMutex);
        // Set under the mutex, so a handler between checking the flag and going to sleep cannot
        // miss the notification. The gate stays open for the rest of the test; the next test gets
        // a new fixture with it closed.
        released = true;
        gateOpen.notify_all();
    }

    httplib::Server server;
    std::thread listener;
    int port = 0;
    std::string base;
    std::mutex gateMutex;
    std::condition_variable gateOpen;
    bool released = false;
};

} // namespace

// RFC 4648's own examples, and every byte value.
TEST(HttpClientBase64, EncodesAsTheStandardWrites) {
    // The lengths cover the three padding cases: one leftover byte gives two equals signs, two
    // give one, and a full group of three gives none.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [bytes, text] : vectors)
        EXPECT_EQ(HttpClient::Base64Encode(bytes), text) << bytes;
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(HttpClient::Base64Encode(all).substr(0, 8), "AAECAwQF");
    // 256 bytes make 85 full groups, or 340 characters, plus one leftover byte. Position 336
    // therefore starts the last full group, FC FD FE, which gives /P3+, and the single FF gives
    // /w==. Bytes above 127 and both special characters of the alphabet are covered this way.
    EXPECT_EQ(HttpClient::Base64Encode(all).substr(336), "/P3+/w==");
}

TEST_F(HttpTest, GetWithQueryReachesTheServer) {
    auto request = HttpClient::Get(base + "/index.php?leaderboard=1");
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->result, HttpResult::Success) << request->error;
    EXPECT_EQ(request->responseCode, 200);
    EXPECT_EQ(request->text, R"({"leaderboard":"1","target":"/index.php?leaderboard=1"})");
    EXPECT_EQ(request->error, "");
}

TEST_F(HttpTest, UnsafeBytesInAnAddressAreEncodedNotSentRaw) {
    // A player name inside a query must not break the request line.
    auto request = HttpClient::Get(base + "/index.php?user_id=Zoë K\r\nX: y");
    // Sent raw, the CR LF would end the request line and make X: y a header of its own. Encoded as
    // %0D%0A it stays in the query, and the server decodes it back into the value.
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->result, HttpResult::Success) << request->error;
    EXPECT_EQ(request->text, R"({"user_id":"Zoë K)"
                             "\r\n"
                             R"(X: y","target":"/index.php?user_id=Zo%C3%AB%20K%0D%0AX:%20y"})");
}

TEST_F(HttpTest, PostFormSendsEncodedFieldsInOrder) {
    // Pairs in a vector keep their order, which is not alphabetical here, so a client that sorted
    // the fields would fail the comparison below.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"user_id", "a&b=c"}, {"user_name", "Zoë the brave"}, {"device_model", "100% PC+"}, {"days", "12"}};
    auto request = HttpClient::PostForm(base + "/index.php", fields);
    ASSERT_TRUE(PollUntilDone(*request));
    ASSERT_EQ(request->result, HttpResult::Success) << request->error;
    EXPECT_EQ(request->text,
              "application/x-www-form-urlencoded\n"
              "user_id=a%26b%3Dc&user_name=Zo%C3%AB%20the%20brave&device_model=100%25%20PC%2B&days=12");

    // And the server's own form decoder reads back exactly what was sent.
    httplib::Params params;
    httplib::detail::parse_query_text(request->text.substr(request->text.find('\n') + 1), params);
    // An unencoded & in a&b=c would split that value and add a field, which this count would
    // catch.
    ASSERT_EQ(params.size(), fields.size());
    for (const auto& [name, value] : fields) {
        auto it = params.find(name);
        ASSERT_NE(it, params.end()) << name;
        EXPECT_EQ(it->second, value);
    }
}

TEST_F(HttpTest, ErrorStatusIsAProtocolError) {
    struct Case {
        std::string path;
        long code;
        std::string error;
    };
    // No handler is registered for /missing, so the server itself answers 404. The error text is
    // the whole status line, not the body: "oops" from /broken does not appear in it.
    for (const Case& c : {Case{"/missing", 404, "HTTP/1.1 404 Not Found"},
                          Case{"/broken", 500, "HTTP/1.1 500 Internal Server Error"}}) {
        auto request = HttpClient::Get(base + c.path);
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->result, HttpResult::ProtocolError) << c.path;
        EXPECT_EQ(request->responseCode, c.code);
        EXPECT_EQ(request->error, c.error);
    }
}

TEST_F(HttpTest, RedirectsAreFollowed) {
    auto request = HttpClient::Get(base + "/redirect");
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->result, HttpResult::Success) << request->error;
    EXPECT_EQ(request->text, R"({"from":"redirect","target":"/index.php?from=redirect"})");
}

TEST_F(HttpTest, ClosedPortIsAConnectionError) {
    const std::string port = std::to_string(ClosedPort());
    // The TCP connection is refused before TLS can begin, so both schemes give the same error, and
    // with no reply the response code stays 0.
    for (const std::string& url :
         {"http://127.0.0.1:" + port + "/index.php", "https://127.0.0.1:" + port + "/"}) {
        auto request = HttpClient::Get(url);
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->result, HttpResult::ConnectionError) << url;
        EXPECT_EQ(request->error, "Cannot connect to destination host");
        EXPECT_EQ(request->responseCode, 0);
    }
}

TEST_F(HttpTest, HttpsToAPlainServerFailsAsAConnectionError) {
    // Here the port does accept connections but speaks plain HTTP, so it is the handshake that
    // fails, with a different message than a closed port.
    auto request = HttpClient::Get("https://127.0.0.1:" + std::to_string(port) + "/index.php");
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->result, HttpResult::ConnectionError);
    EXPECT_EQ(request->error, "Secure connection failed");
}

TEST_F(HttpTest, CompletionArrivesOnlyThroughPoll) {
    auto request = HttpClient::Get(base + "/held");
    // Polls like five engine frames while the server holds the reply; none of them may complete
    // the request.
    for (int frame = 0; frame < 5; ++frame) {
        HttpClient::Poll();
        std::this_thread::sleep_for(5ms);
        EXPECT_FALSE(request->isDone);
    }
    Release();
    ASSERT_TRUE(WaitReady(1));
    // The worker has finished, but nothing changes on the request until Poll runs.
    EXPECT_FALSE(request->isDone);
    EXPECT_EQ(request->result, HttpResult::InProgress);
    EXPECT_EQ(request->text, "");
    HttpClient::Poll();
    EXPECT_TRUE(request->isDone);
    EXPECT_EQ(request->result, HttpResult::Success);
    EXPECT_EQ(request->text, "late");
}

TEST_F(HttpTest, DroppedRequestIsStillCompletedSafely) {
    // A weak pointer sees whether the request still exists without keeping it alive. Once the
    // inner scope ends, only the client can hold a reference, and Poll has to drop the last one.
    std::weak_ptr<HttpRequest> watch;
    {
        auto request = HttpClient::Get(base + "/index.php?x=1");
        watch = request;
    }
    ASSERT_TRUE(WaitReady(1));
    HttpClient::Poll();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(HttpClient::ReadyCount(), 0u);
}

TEST_F(HttpTest, ManyRequestsAtOnceAllComplete) {
    // Each request carries its own number, so replies delivered to the wrong request would show.
    // Some may already be done when the loop reaches them; PollUntilDone then returns at once.
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < 40; ++i)
        requests.push_back(HttpClient::Get(base + "/index.php?n=" + std::to_string(i)));
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(PollUntilDone(*requests[i]));
        EXPECT_EQ(requests[i]->text, "{\"n\":\"" + std::to_string(i) +
                                         "\",\"target\":\"/index.php?n=" + std::to_string(i) + "\"}");
    }
}

TEST_F(HttpTest, SlowReplyIsCutOffAtTheTimeOut) {
    // Must be set before Get. It is far below the 10 s that /held and PollUntilDone wait, so
    // neither of those can end the test first.
    HttpClient::timeoutSeconds = 0.3;
    auto request = HttpClient::Get(base + "/held");
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->result, HttpResult::ConnectionError);
    EXPECT_EQ(request->error, "Request timeout");
}

TEST_F(HttpTest, ShutdownCutsOffRunningRequestsAndDropsTheirResults) {
    auto request = HttpClient::Get(base + "/held");
    std::this_thread::sleep_for(50ms); // let a worker pick it up
    HttpClient::Shutdown();            // must not wait for the held reply
    HttpClient::Poll();
    // A request cut off by Shutdown stays unfinished even after Poll, so code that waits for
    // isDone must not go on waiting past a shutdown.
    EXPECT_FALSE(request->isDone);
    EXPECT_EQ(HttpClient::ReadyCount(), 0u);
    // The client works again after a shutdown.
    auto next = HttpClient::Get(base + "/index.php?again=1");
    ASSERT_TRUE(PollUntilDone(*next));
    EXPECT_EQ(next->result, HttpResult::Success);
}

TEST(HttpUrl, MalformedAddressesCompleteAsConnectionErrors) {
    // Ports must lie in 1 to 65535, so 0 and 65536 both fail. User names, an unclosed bracket, and
    // spaces or non-ASCII letters in the host are refused too.
    for (const char* url : {"", "not a url", "ftp://host/", "http://", "http://:80/", "http://host:/",
                            "http://host:0/", "http://host:65536/", "http://host:8a/", "http://user@host/",
                            "http://[::1/", "http://ho st/", "http://host:80:81/", "http://h\xc3\xa9/"}) {
        auto request = HttpClient::Get(url);
        // Even an address that cannot be used completes through Poll and not inside Get, so
        // callers see the same order of events as for a real request.
        EXPECT_FALSE(request->isDone);
        HttpClient::Poll();
        ASSERT_TRUE(request->isDone) << url;
        EXPECT_EQ(request->result, HttpResult::ConnectionError) << url;
        EXPECT_NE(request->error.find("Malformed address"), std::string::npos) << url;
        // JsonTest reads client errors as {'_error_':'...'}, where an apostrophe in the message
        // would end the string early.
        EXPECT_EQ(request->error.find('\''), std::string::npos) << url;
    }
    HttpClient::Shutdown();
}

TEST(HttpUrl, AddressesSplitIntoTheirParts) {
    struct Case {
        const char* url;
        const char* scheme;
        const char* host;
        int port;
        const char* target;
    };
    // Scheme and host come back in lower case, a missing port becomes 80 or 443, and a missing
    // path becomes a slash, even before a query. Fragments and IPv6 brackets are dropped. An
    // existing %41 is kept and not encoded again as %2541.
    const Case cases[] = {
        {"http://127.0.0.1:8080/index.php?leaderboard=1", "http", "127.0.0.1", 8080,
         "/index.php?leaderboard=1"},
        {"HTTP://Example.COM", "http", "example.com", 80, "/"},
        {"https://example.com?x=1", "https", "example.com", 443, "/?x=1"},
        {"http://h/a b?name=zoë", "http", "h", 80, "/a%20b?name=zo%C3%AB"},
        {"http://h/p?q=%41#fragment", "http", "h", 80, "/p?q=%41"},
        {"http://[::1]:81/x", "http", "::1", 81, "/x"},
        {"http://localhost:65535", "http", "localhost", 65535, "/"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto url = HttpClient::ParseUrl(c.url, &error);
        ASSERT_TRUE(url) << c.url << ": " << error;
        EXPECT_EQ(url->scheme, c.scheme);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->target, c.target);
    }
}

TEST(HttpUrl, UrlEncodeKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(HttpClient::UrlEncode("aZ09-_.~"), "aZ09-_.~");
    // Unlike the target from ParseUrl, which keeps its separators, / ? & and = are encoded here,
    // so the result fits into a single form field.
    EXPECT_EQ(HttpClient::UrlEncode("a b&c=d+e%/?#'\""), "a%20b%26c%3Dd%2Be%25%2F%3F%23%27%22");
    EXPECT_EQ(HttpClient::UrlEncode("é\n"), "%C3%A9%0A");
    // The explicit length keeps the zero byte; built from the bare literal, the string would be
    // empty.
    EXPECT_EQ(HttpClient::UrlEncode(std::string("\0x", 2)), "%00x");
    EXPECT_EQ(HttpClient::UrlEncode(""), "");
}
