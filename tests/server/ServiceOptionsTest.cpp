// The service's command line.
#include "server/core/ServiceOptions.h"

#include <gtest/gtest.h>

namespace talom::server::test {

namespace {

TEST(ServiceOptions, ReadsTheCommandLine) {
    std::string error;
    auto options =
        ServiceOptions::Parse({"--db", "postgresql://db/x", "--listen", "0.0.0.0:9000", "--upload-rate", "0",
                               "--trusted-proxy", "10.1.2.3", "--threads", "8"},
                              &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->db, "postgresql://db/x");
    EXPECT_EQ(options->host, "0.0.0.0");
    EXPECT_EQ(options->port, 9000);
    EXPECT_EQ(options->uploadRate, 0);
    EXPECT_EQ(options->trustedProxies, std::vector<std::string>{"10.1.2.3"});
    EXPECT_EQ(options->threads, 8);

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
                                                       {"--db"},
                                                       {"--read-rate", "-1"},
                                                       {"--frobnicate"},
                                                       {"--read-db", "postgresql://r/x"}};
    for (const auto& args : bad) {
        EXPECT_FALSE(ServiceOptions::Parse(args, &error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

} // namespace

} // namespace talom::server::test
