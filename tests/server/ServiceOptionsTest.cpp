// The service's command line.
#include "server/core/ServiceOptions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace talom::server::test {

namespace {

TEST(ServiceOptions, ReadsTheCommandLine) {
    std::string error;
    auto options =
        ServiceOptions::Parse({"--db", "postgresql://db/x", "--listen", "0.0.0.0:9000", "--upload-rate", "0",
                               "--trusted-proxy", "10.1.2.3", "--threads", "8", "--max-per-address", "4",
                               "--max-connections", "100", "--request-timeout", "2.5", "--idle-timeout", "1"},
                              &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->db, "postgresql://db/x");
    EXPECT_EQ(options->host, "0.0.0.0");
    EXPECT_EQ(options->port, 9000);
    EXPECT_EQ(options->uploadRate, 0);
    EXPECT_EQ(options->trustedProxies, std::vector<std::string>{"10.1.2.3"});
    EXPECT_EQ(options->threads, 8);
    EXPECT_EQ(options->maxConnectionsPerAddress, 4);
    EXPECT_EQ(options->maxConnections, 100);
    EXPECT_EQ(options->requestTimeoutMillis, 2500);
    EXPECT_EQ(options->idleTimeoutMillis, 1000);

    auto defaults = ServiceOptions::Parse({}, &error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->host, "127.0.0.1");
    EXPECT_EQ(defaults->port, 8080);
    EXPECT_EQ(defaults->db, ServiceOptions::DefaultDb());
    EXPECT_EQ(defaults->db.rfind("sqlite:", 0), 0u);
    EXPECT_NE(defaults->db.find("talom/leaderboard.sqlite"), std::string::npos);
}

TEST(ServiceOptions, RefusesBadOptionsAndAnswersHelp) {
    std::string error;
    EXPECT_FALSE(ServiceOptions::Parse({"--help"}, &error));
    EXPECT_TRUE(error.empty());
    const std::vector<std::vector<std::string>> bad = {{"--listen", "nowhere"},
                                                       {"--listen", "1.2.3.4:70000"},
                                                       {"--threads", "0"},
                                                       {"--max-per-address", "0"},
                                                       {"--request-timeout", "0"},
                                                       {"--idle-timeout", "soon"},
                                                       {"--db"},
                                                       {"--read-rate", "-1"},
                                                       {"--frobnicate"},
                                                       {"--read-db", "postgresql://r/x"}};
    for (const auto& args : bad) {
        EXPECT_FALSE(ServiceOptions::Parse(args, &error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

// A folder of secret files, and CREDENTIALS_DIRECTORY as systemd would set it.
class SecretFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("talom_secrets_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        ::unsetenv("CREDENTIALS_DIRECTORY");
    }
    void TearDown() override {
        ::unsetenv("CREDENTIALS_DIRECTORY");
        std::filesystem::remove_all(folder);
    }
    std::string Write(const std::string& name, const std::string& text, mode_t mode) {
        std::string path = (folder / name).string();
        std::ofstream(path) << text;
        ::chmod(path.c_str(), mode);
        return path;
    }
    std::filesystem::path folder;
};

TEST_F(SecretFiles, ReadsTheDatabaseUrlFromAFileOnlyTheServiceCanRead) {
    const std::string url = "postgresql://talom_service:Hunter2@db/talom";
    std::string error;
    auto options = ServiceOptions::Parse(
        {"--db-file", Write("db", url + "\n", 0600), "--read-db-file", Write("replica", url + "-r", 0400)},
        &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->db, url);
    EXPECT_EQ(options->readDb, url + "-r");

    // Refused, with the file named and the secret kept out of the message.
    struct Case {
        std::vector<std::string> args;
        std::string expect;
    };
    const std::vector<Case> refused = {
        {{"--db-file", Write("open", url, 0644)}, "chmod 600"},
        {{"--db-file", Write("group", url, 0640)}, "chmod 600"},
        {{"--db-file", Write("empty", "\n", 0600)}, "is empty"},
        {{"--db-file", (folder / "missing").string()}, "cannot read"},
        {{"--db-file", folder.string()}, "cannot read"},
        {{"--db", "sqlite:x", "--db-file", Write("both", url, 0600)}, "not both"},
        {{"--db-file", Write("lite", "sqlite:/tmp/x.sqlite", 0600), "--read-db-file", Write("r", url, 0600)},
         "--read-db needs a PostgreSQL --db"},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(ServiceOptions::Parse(c.args, &error)) << c.args.back();
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        EXPECT_EQ(error.find("Hunter2"), std::string::npos) << error;
    }
}

TEST_F(SecretFiles, TakesSystemdCredentialsWhenNoDatabaseIsGiven) {
    Write("db", "postgresql://svc:pw@primary/talom\n", 0400);
    Write("read-db", "postgresql://svc:pw@replica/talom\n", 0400);
    ::setenv("CREDENTIALS_DIRECTORY", folder.c_str(), 1);
    std::string error;
    auto options = ServiceOptions::Parse({"--listen", "127.0.0.1:8081"}, &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->db, "postgresql://svc:pw@primary/talom");
    EXPECT_EQ(options->readDb, "postgresql://svc:pw@replica/talom");
    // A --db on the command line still wins (local use).
    auto local = ServiceOptions::Parse({"--db", "postgresql://localhost/talom"}, &error);
    ASSERT_TRUE(local) << error;
    EXPECT_EQ(local->db, "postgresql://localhost/talom");
    EXPECT_TRUE(local->readDb.empty());
    // A credential others could read is refused there too.
    Write("db", "postgresql://svc:pw@primary/talom\n", 0644);
    EXPECT_FALSE(ServiceOptions::Parse({}, &error));
    EXPECT_NE(error.find("chmod 600"), std::string::npos) << error;
}

TEST_F(SecretFiles, TakesTheDailySaltFromAFileTheEnvironmentOrACredential) {
    std::string error;
    ::unsetenv("TALOM_DAILY_SALT");
    auto plain = ServiceOptions::Parse({}, &error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->dailySalt, ServiceOptions::DEVELOPMENT_DAILY_SALT);
    Write("daily-salt", "from the credential\n", 0400);
    ::setenv("CREDENTIALS_DIRECTORY", folder.c_str(), 1);
    EXPECT_EQ(ServiceOptions::Parse({}, &error)->dailySalt, "from the credential");
    ::setenv("TALOM_DAILY_SALT", "from the environment", 1);
    EXPECT_EQ(ServiceOptions::Parse({}, &error)->dailySalt, "from the environment");
    auto file = ServiceOptions::Parse({"--daily-salt-file", Write("salt", "from the file\n", 0600)}, &error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->dailySalt, "from the file");
    ::unsetenv("TALOM_DAILY_SALT");
    // A salt others could read is refused, not used.
    EXPECT_FALSE(ServiceOptions::Parse({"--daily-salt-file", Write("open", "peek", 0644)}, &error));
    EXPECT_NE(error.find("chmod 600"), std::string::npos) << error;
}

} // namespace

} // namespace talom::server::test
