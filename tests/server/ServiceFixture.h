#pragma once
// A real leaderboard service on an ephemeral loopback port, over SQLite or PostgreSQL,
// with a client and the captured log.
#include "server/core/HttpService.h"
#include "server/core/Leaderboard.h"
#include "server/core/Store.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace talom::server::test {

using Json = nlohmann::ordered_json;

// Percent-encodes every byte but letters, digits and -_.~.
std::string UrlEscape(const std::string& text);

// The fields of an upload form, in the order the game sends them.
struct Form {
    std::string userId = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    std::string userName = "Survivor";
    std::string deviceModel = "Linux PC";
    std::string mapName = "Outskirts";
    std::string levelName = "Gas Station";
    std::string days = "3";
    std::string zombiesKilled = "10";

    // URL-encoded the way an ordinary HTTP client does it.
    std::string Encode() const;
};

// A database the test owns: a fresh SQLite file or a fresh PostgreSQL schema.
class TestDatabase {
  public:
    // Empty `url()` with `skipReason()` set when the backend is not available.
    explicit TestDatabase(const std::string& backend);
    ~TestDatabase();
    const std::string& Url() const { return url; }
    const std::string& SkipReason() const { return skipReason; }

  private:
    std::string url;
    std::string skipReason;
    std::string folder;
    std::string adminUrl;
    std::string schema;
};

class ServiceFixture : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override;
    void TearDown() override;

    // (Re)starts the service with these options on the test's database.
    void StartService(ServiceOptions options);
    void StopService();

    httplib::Result Post(const std::string& body, const std::string& path = "/index.php");
    httplib::Result PostForm(const Form& form) { return Post(form.Encode()); }
    httplib::Result Get(const std::string& query, const std::string& path = "/index.php");
    // Parsed reply body of a GET that must succeed.
    Json GetJson(const std::string& query);
    // Page `n` as a list of records.
    std::vector<Json> Page(int n);
    std::vector<std::string> LogLines();

    static ServiceOptions TestOptions();

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Store> store;
    std::unique_ptr<Leaderboard> leaderboard;
    std::unique_ptr<HttpService> service;
    std::unique_ptr<httplib::Client> client;
    std::mutex logMutex;
    std::vector<std::string> logLines;
};

// Both backends; PostgreSQL skips itself when TALOM_TEST_PG is not reachable.
std::string BackendName(const ::testing::TestParamInfo<std::string>& info);

} // namespace talom::server::test
