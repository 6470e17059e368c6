#include "ServiceFixture.h"

#include <pqxx/pqxx>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace talom::server::test {

std::string UrlEscape(const std::string& text) {
    std::string out;
    static const char digits[] = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

namespace {

std::string RandomSuffix() {
    std::random_device device;
    return std::to_string(::getpid()) + "_" + std::to_string(device() % 1000000);
}

} // namespace

std::string Form::Encode() const {
    return "user_id=" + UrlEscape(userId) + "&user_name=" + UrlEscape(userName) +
           "&device_model=" + UrlEscape(deviceModel) + "&map_name=" + UrlEscape(mapName) +
           "&level_name=" + UrlEscape(levelName) + "&days=" + UrlEscape(days) +
           "&zombies_killed=" + UrlEscape(zombiesKilled);
}

TestDatabase::TestDatabase(const std::string& backend) {
    if (backend == "sqlite") {
        folder = (std::filesystem::temp_directory_path() / ("talom_lb_" + RandomSuffix())).string();
        std::filesystem::create_directories(folder);
        url = "sqlite:" + folder + "/leaderboard.sqlite";
        return;
    }
    const char* pg = std::getenv("TALOM_TEST_PG");
    if (!pg || !*pg) {
        skipReason = "PostgreSQL suite skipped: set TALOM_TEST_PG (e.g. "
                     "postgresql://talom:talom@127.0.0.1/talom_test)";
        return;
    }
    adminUrl = pg;
    schema = "talom_test_" + RandomSuffix();
    try {
        pqxx::connection c(adminUrl);
        pqxx::work w(c);
        w.exec("CREATE SCHEMA " + w.quote_name(schema));
        w.commit();
    } catch (const std::exception& e) {
        skipReason =
            std::string("PostgreSQL suite skipped: TALOM_TEST_PG is not reachable (") + e.what() + ")";
        schema.clear();
        return;
    }
    url = adminUrl + (adminUrl.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" +
          schema;
}

TestDatabase::~TestDatabase() {
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    if (!schema.empty()) {
        try {
            pqxx::connection c(adminUrl);
            pqxx::work w(c);
            w.exec("DROP SCHEMA " + w.quote_name(schema) + " CASCADE");
            w.commit();
        } catch (const std::exception&) {
        }
    }
}

ServiceOptions ServiceFixture::TestOptions() {
    ServiceOptions options;
    options.port = 0;
    options.readRate = 0;
    options.uploadRate = 0;
    options.threads = 8;
    return options;
}

void ServiceFixture::SetUp() {
    database = std::make_unique<TestDatabase>(GetParam());
    if (database->Url().empty()) GTEST_SKIP() << database->SkipReason();
    StartService(TestOptions());
}

void ServiceFixture::TearDown() {
    StopService();
    database.reset();
}

void ServiceFixture::StartService(ServiceOptions options) {
    StopService();
    options.db = database->Url();
    store = Store::Open(options.db);
    leaderboard = std::make_unique<Leaderboard>(*store, Leaderboard::Options{});
    service = std::make_unique<HttpService>(*leaderboard, options, [this](const std::string& lines) {
        std::lock_guard lock(logMutex);
        for (std::size_t start = 0, end; (end = lines.find('\n', start)) != std::string::npos;
             start = end + 1)
            logLines.push_back(lines.substr(start, end - start));
    });
    int port = service->Bind();
    service->Start();
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
}

void ServiceFixture::StopService() {
    client.reset();
    if (service) service->Stop();
    service.reset();
    leaderboard.reset();
    store.reset();
}

httplib::Result ServiceFixture::Post(const std::string& body, const std::string& path) {
    return client->Post(path.c_str(), body, "application/x-www-form-urlencoded");
}

httplib::Result ServiceFixture::Get(const std::string& query, const std::string& path) {
    return client->Get((path + query).c_str());
}

Json ServiceFixture::GetJson(const std::string& query) {
    auto res = Get(query);
    if (!res) {
        ADD_FAILURE() << "no reply to " << query;
        return Json();
    }
    EXPECT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json; charset=utf-8");
    return Json::parse(res->body);
}

std::vector<Json> ServiceFixture::Page(int n) {
    std::vector<Json> records;
    Json page = GetJson("?leaderboard=" + std::to_string(n));
    EXPECT_TRUE(page.is_object());
    for (auto& [name, value] : page.items())
        records.push_back(value);
    return records;
}

std::vector<std::string> ServiceFixture::LogLines() {
    if (service) service->FlushLog();
    std::lock_guard lock(logMutex);
    return logLines;
}

std::string BackendName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param == "sqlite" ? "SQLite" : "PostgreSQL";
}

} // namespace talom::server::test
