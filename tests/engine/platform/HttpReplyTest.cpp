// The HTTP client against servers that misbehave: untrusted or trusted certificates,
// replies cut short, replies that are not HTTP and replies too large to hold.
#include "engine/platform/Http.h"

#include "engine/platform/HttpTestSupport.h"
#include "engine/platform/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using talom::engine::HttpClient;
using talom::engine::HttpResult;
using talom::test::PollUntilDone;

namespace {

// A self-signed certificate for 127.0.0.1, made fresh for the test.
struct TestCertificate {
    TestCertificate() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        // The version field counts from zero, so 2 stands for X.509 v3, the version that allows
        // the extensions added below.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        // The tests connect by address, and an address is matched against an IP entry here, not a
        // DNS one.
        AddExtension(NID_subject_alt_name, "IP:127.0.0.1");
        AddExtension(NID_basic_constraints, "critical,CA:TRUE");
        // Signing comes last because the signature covers the fields set above; a later change to
        // them would invalidate it.
        X509_sign(cert, key, EVP_sha256());
    }
    ~TestCertificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    void AddExtension(int nid, const char* value) {
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        // X509_add_ext stores a copy, so the local extension is freed right after.
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    bool WritePem(const std::string& path) const {
        FILE* f = std::fopen(path.c_str(), "w");
        if (f == nullptr) return false;
        const bool ok = PEM_write_X509(f, cert) == 1;
        // fclose runs first, so the file is closed even if the write failed. Its result counts
        // because buffered bytes may reach the disk only then.
        return std::fclose(f) == 0 && ok;
    }
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
};

// Runs a TLS server on a free loopback port, on its own thread. The handler echoes the leaderboard
// parameter, so the reply shows that the query came through the encrypted connection.
class HttpsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(certificate.key, nullptr);
        server = std::make_unique<httplib::SSLServer>(certificate.cert, certificate.key);
        ASSERT_TRUE(server->is_valid());
        server->Get("/index.php", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("secure " + req.get_param_value("leaderboard"), "text/plain");
        });
        port = server->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        listener = std::thread([this] { server->listen_after_bind(); });
        for (int i = 0; i < 5000 && !server->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server->is_running());
    }
    // GoogleTest calls this even when an assertion in SetUp failed, so the server or the listener
    // may not exist yet.
    void TearDown() override {
        HttpClient::Shutdown();
        // The certificate path is static and would otherwise carry over into
        // UntrustedCertificateIsRefused, which needs it unset.
        HttpClient::trustedCertificates.clear();
        if (server) server->stop();
        if (listener.joinable()) listener.join();
    }
    TestCertificate certificate;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread listener;
    int port = 0;
    talom::test::TempFolder dir;
};

// Serves one connection with a canned reply, whatever was asked.
class CannedServer {
  public:
    explicit CannedServer(std::string reply) : reply(std::move(reply)) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The address is zeroed, so the port is 0 and the kernel picks a free one, which
        // getsockname reads back.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd, 4);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        // The socket already listens when the thread starts, so a client may connect as soon as
        // the constructor returns.
        worker = std::thread([this] { ServeOne(); });
    }
    // The worker uses fd, so it must end before the close. If no client connects, this waits until
    // the 10 s poll in ServeOne runs out.
    ~CannedServer() {
        worker.join();
        ::close(fd);
    }
    int port = 0;

  private:
    void ServeOne() {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) != 1) return;
        const int client = ::accept(fd, nullptr, nullptr);
        if (client < 0) return;
        std::string request;
        char buffer[4096];
        pollfd c{client, POLLIN, 0};
        // Reads up to the blank line that ends the headers, searching all bytes so far, so a blank
        // line split across two reads is still found. Closing with unread input could reset the
        // connection and lose the reply.
        while (request.find("\r\n\r\n") == std::string::npos && ::poll(&c, 1, 5000) == 1) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        std::size_t sent = 0;
        while (sent < reply.size()) {
            // send may take only part of the data, hence the loop. Without MSG_NOSIGNAL, a client
            // that hangs up halfway through a large reply would raise SIGPIPE and end the test
            // process.
            const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        ::close(client);
    }
    std::string reply;
    int fd = -1;
    std::thread worker;
};

} // namespace

TEST_F(HttpsTest, TrustedCertificateGivesASecureReply) {
    const std::string pem = dir / "trusted.pem";
    ASSERT_TRUE(certificate.WritePem(pem));
    HttpClient::trustedCertificates = pem;
    auto request = HttpClient::Get("https://127.0.0.1:" + std::to_string(port) + "/index.php?leaderboard=3");
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->result, HttpResult::Success) << request->error;
    EXPECT_EQ(request->text, "secure 3");
}

TEST_F(HttpsTest, UntrustedCertificateIsRefused) {
    // The server is the same as in the test above, but trustedCertificates stays unset, so the
    // self-signed certificate has nothing to vouch for it.
    auto request = HttpClient::Get("https://127.0.0.1:" + std::to_string(port) + "/index.php?leaderboard=3");
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->result, HttpResult::ConnectionError);
    EXPECT_EQ(request->error, "Cannot verify the certificate of the destination host");
    EXPECT_EQ(request->text, "");
}

TEST(HttpReply, UnreadableRepliesAreDataProcessingErrors) {
    const std::string big(9u << 20, 'x');
    // The first reply promises 100 bytes and sends 9; the third closes the connection without a
    // byte. The last states its length of 9,437,184 bytes correctly, so size alone is what gets it
    // refused.
    const std::string cases[] = {
        "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\ncut short",
        "this is not HTTP at all\r\n\r\n",
        "",
        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(big.size()) + "\r\n\r\n" + big,
    };
    for (const auto& reply : cases) {
        SCOPED_TRACE(reply.substr(0, 40));
        CannedServer server(reply);
        auto request = HttpClient::Get("http://127.0.0.1:" + std::to_string(server.port) + "/index.php");
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->result, HttpResult::DataProcessingError) << request->error;
        EXPECT_FALSE(request->error.empty());
        EXPECT_LT(request->text.size(), 1024u);
    }
    HttpClient::Shutdown();
}
