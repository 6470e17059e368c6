// Kills the real service with SIGKILL while uploads are under way, starts it again on
// the same database, and checks that every upload answered with success is still there.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace talom::server::test {

namespace {

// The service binary, running until killed.
class ServiceProcess {
  public:
    explicit ServiceProcess(const std::string& db) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe");
        pid = ::fork();
        if (pid == 0) {
            ::dup2(pipeFds[1], STDERR_FILENO);
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            ::execl(TALOM_LEADERBOARD_BIN, TALOM_LEADERBOARD_BIN, "--db", db.c_str(), "--listen",
                    "127.0.0.1:0", "--upload-rate", "0", "--read-rate", "0", "--quiet",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        output = ::fdopen(pipeFds[0], "r");
        // The first line says where it listens: "... listening on 127.0.0.1:PORT".
        char line[512];
        while (port == 0 && std::fgets(line, sizeof line, output)) {
            std::string text = line;
            std::size_t at = text.find("listening on 127.0.0.1:");
            if (at != std::string::npos) port = std::stoi(text.substr(at + 23));
        }
    }
    ~ServiceProcess() {
        Kill();
        if (output) std::fclose(output);
    }
    void Kill() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
    int port = 0;

  private:
    pid_t pid = -1;
    FILE* output = nullptr;
};

TEST(ServiceFault, LosesNoAnsweredUploadWhenKilled) {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("talom_fault_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string db = "sqlite:" + (folder / "leaderboard.sqlite").string();

    std::vector<std::vector<int>> answered(4);
    std::atomic<int> answeredCount{0};
    {
        ServiceProcess service(db);
        ASSERT_GT(service.port, 0);
        std::atomic<bool> stop{false};
        std::vector<std::thread> uploaders;
        for (int t = 0; t < 4; ++t) {
            uploaders.emplace_back([&, t] {
                httplib::Client client("127.0.0.1", service.port);
                client.set_keep_alive(true);
                for (int i = 0; !stop; ++i) {
                    std::string body = "user_id=fault-" + std::to_string(t) + "-" + std::to_string(i) +
                                       "&user_name=F&device_model=D&map_name=M&level_name=L&days=" +
                                       std::to_string(1 + i % 1000) + "&zombies_killed=" + std::to_string(i);
                    auto res = client.Post("/index.php", body, "application/x-www-form-urlencoded");
                    if (!res) break; // the service is gone
                    if (res->status == 200) {
                        answered[t].push_back(i);
                        ++answeredCount;
                    }
                }
            });
        }
        // Kill it in full flow: once a good number of uploads were answered (a busy machine
        // answers slowly, so wait for the count rather than a fixed while), then a little more.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (answeredCount < 40 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        service.Kill();
        stop = true;
        for (auto& u : uploaders)
            u.join();
    }
    std::size_t total = 0;
    for (auto& a : answered)
        total += a.size();
    ASSERT_GT(total, 20u) << "too few uploads got through before the kill to test anything";

    ServiceProcess restarted(db);
    ASSERT_GT(restarted.port, 0);
    httplib::Client client("127.0.0.1", restarted.port);
    client.set_keep_alive(true);
    for (int t = 0; t < 4; ++t) {
        for (int i : answered[t]) {
            auto res = client.Get(
                ("/index.php?user_id=fault-" + std::to_string(t) + "-" + std::to_string(i)).c_str());
            ASSERT_TRUE(res);
            auto json = nlohmann::json::parse(res->body);
            ASSERT_TRUE(json.is_object()) << "upload " << t << "-" << i << " was answered but is gone";
            EXPECT_EQ(json["user"]["zombies_killed"], std::to_string(i));
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace

} // namespace talom::server::test
