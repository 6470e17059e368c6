/*
 * Runs throwaway HTTP services on loopback ports and builds the scene that the online tests play
 * against them. A test starts a service, hands its Url() to BuildScene, then steps frames with
 * StepUntil or Settle until the exchange has ended. The services work on threads of their own, so
 * the access log sits behind a mutex and the canned request count is atomic. Save data goes to a
 * temporary folder that lasts from SetUp to TearDown.
 */
#include "OnlineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Files.h"
#include "engine/ui/Canvas.h"
#include "game/data/Database.h"
#include "game/data/Persistence.h"
#include "game/online/WebService.h"
#include "game/presentation/AudioManager.h"
#include "game/scene/SceneBuilderOnline.h"

#include <httplib.h>

#include <chrono>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

namespace talom::game::test {

namespace {

// create_directories accepts a folder that already exists, so the two random draws in the name are
// what keeps concurrent test runs apart.
std::filesystem::path FreshFolder(const std::string& prefix) {
    std::random_device rd;
    auto path =
        std::filesystem::temp_directory_path() / (prefix + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path);
    return path;
}

// The test player's id holds spaces, '&' and '#'. Unescaped, '&' would start a new form field and
// '#' would cut a query short.
std::string Escape(const std::string& s) {
    return engine::HttpClient::UrlEncode(s);
}

} // namespace

TestService::TestService() : folder(FreshFolder("talom-online-test-")) {
    server::ServiceOptions options;
    // Port 0 leaves the choice of a free port to the system; Bind() below returns the one in use.
    options.port = 0;
    options.readRate = 0;
    options.uploadRate = 0;
    options.threads = 8;
    options.db = "sqlite:" + (folder / "leaderboard.sqlite").string();
    store = server::Store::Open(options.db);
    leaderboard = std::make_unique<server::Leaderboard>(*store, server::Leaderboard::Options{});
    // The callback captures this and writes to logLines, so the service must end before the log
    // members do. The destructor sees to that by calling Stop() first.
    service = std::make_unique<server::HttpService>(*leaderboard, options, [this](const std::string& lines) {
        std::lock_guard lock(logMutex);
        // Stores finished lines only: "a\nb\nc" adds "a" and "b", and the "c" after the last
        // newline is dropped.
        for (std::size_t start = 0, end; (end = lines.find('\n', start)) != std::string::npos;
             start = end + 1)
            logLines.push_back(lines.substr(start, end - start));
    });
    port = service->Bind();
    service->Start();
}

TestService::~TestService() {
    // Takes things down from the user to the used: the service holds the leaderboard, which holds
    // the store, whose database file lies in the folder removed last. The error_code overload
    // keeps a failed removal from throwing out of a destructor.
    Stop();
    leaderboard.reset();
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// Can be called twice, by a test and again by the destructor, since the pointer is null after the
// first call. The port number is kept, so Url() still names the address that has stopped
// answering.
void TestService::Stop() {
    if (service) service->Stop();
    service.reset();
}

std::string TestService::Url() const {
    return "http://127.0.0.1:" + std::to_string(port) + "/index.php";
}

void TestService::Upload(const std::string& userId, const std::string& name, int days, int zombies) {
    httplib::Client client("127.0.0.1", port);
    const std::string body =
        "user_id=" + Escape(userId) + "&user_name=" + Escape(name) +
        "&device_model=Phone&map_name=Outskirts&level_name=Gas%20Station&days=" + std::to_string(days) +
        "&zombies_killed=" + std::to_string(zombies);
    auto res = client.Post("/index.php", body, "application/x-www-form-urlencoded");
    // A failed ASSERT leaves only this function; the calling test runs on with the failure
    // recorded. A seeding upload is a POST like the game's own, so Posts() counts it too.
    ASSERT_TRUE(res && res->status == 200) << "seeding the service failed";
}

engine::Json TestService::UserRecord(const std::string& userId) {
    httplib::Client client("127.0.0.1", port);
    auto res = client.Get(("/index.php?user_id=" + Escape(userId)).c_str());
    // No connection, a status other than 200 and an unparsable body all come back as the same null
    // value.
    if (!res || res->status != 200) return engine::Json();
    auto parsed = engine::JsonReader::Parse(res->body);
    return parsed ? *parsed : engine::Json();
}

engine::Json TestService::Page(int page) {
    httplib::Client client("127.0.0.1", port);
    auto res = client.Get(("/index.php?leaderboard=" + std::to_string(page)).c_str());
    if (!res || res->status != 200) return engine::Json();
    auto parsed = engine::JsonReader::Parse(res->body);
    return parsed ? *parsed : engine::Json();
}

int TestService::Posts() {
    // Flushed before the lock is taken: the log callback locks the same non-recursive mutex, so
    // flushing while holding it could deadlock.
    if (service) service->FlushLog();
    std::lock_guard lock(logMutex);
    int n = 0;
    for (const auto& line : logLines)
        if (line.find(" POST ") != std::string::npos) ++n;
    return n;
}

CannedService::CannedService(std::string reply, int code, int postCode)
    : server(std::make_unique<httplib::Server>()), body(std::move(reply)), status(code),
      postStatus(postCode < 0 ? code : postCode) {
    // Runs on the server's threads. The body and both statuses are set before listening starts and
    // stay unchanged, so only the counter has to be atomic.
    auto answer = [this](const httplib::Request& req, httplib::Response& res) {
        ++requests;
        res.status = req.method == "POST" ? postStatus : status;
        res.set_content(body, "application/json");
    };
    server->Get("/index.php", answer);
    server->Post("/index.php", answer);
    // Binding comes first so that the port is known here; listen_after_bind() blocks until the
    // server stops, hence the thread.
    port = server->bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server->listen_after_bind(); });
    // Makes sure that the first request, or the stop() of a short-lived object, meets a server
    // already running.
    while (!server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

CannedService::~CannedService() {
    server->stop();
    // Destroying a joinable std::thread ends the program, and this one uses the server member
    // until it returns.
    if (thread.joinable()) thread.join();
}

std::string CannedService::Url() const {
    return "http://127.0.0.1:" + std::to_string(port) + "/index.php";
}

std::string RefusedUrl() {
    // A port that was just free: bound, then closed without listening.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // With port 0 the kernel picks the port during bind; getsockname reads back which one it was.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    const int port = ntohs(addr.sin_port);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + "/index.php";
}

void OnlineFixture::SetUp() {
    folder = FreshFolder("talom-online-save-");
    // Set before the driver exists, so whatever it runs finds the test's own save path.
    Persistence::SetSaveFile((folder / "talom_sav.json").string());
    driver = std::make_unique<talom::test::Driver>();
}

void OnlineFixture::TearDown() {
    // The driver goes before the folder its scene may still be using.
    driver.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

SaveData OnlineFixture::Record(int day, int zombiesKilled) {
    SaveData record;
    record.id = PLAYER_ID;
    record.name = PLAYER_NAME;
    record.day = day;
    record.zombiesKilled = zombiesKilled;
    return record;
}

void OnlineFixture::BuildScene(const std::string& url, const SaveData& record) {
    auto* root = engine::GameObject::Create("Scene");
    root->transform().pivot = {0, 0};
    root->transform().sizeDelta = {1080, 1920};
    root->AddComponent<engine::Canvas>();
    auto* database = engine::GameObject::Create("Database", root)->AddComponent<Database>();
    database->SetSaveData(record);
    game::OnlineUi::BuildWebService(root, url);
    engine::GameObject::Instantiate(
        [](engine::GameObject* parent) {
            auto* o = engine::GameObject::Create("Audio", parent);
            auto* audio = o->AddComponent<AudioManager>();
            audio->button = engine::GameObject::Create("Button", o)->AddComponent<engine::AudioSource>();
            audio->button->clip = {"sfx/ui_button"};
            audio->slide = engine::GameObject::Create("Slide", o)->AddComponent<engine::AudioSource>();
            audio->slide->clip = {"sfx/ui_slide"};
            return o;
        },
        root);
    auto* map = engine::GameObject::Create("Map", root);
    map->transform().pivot = {0, 0};
    map->transform().sizeDelta = {1080, 1920};
    // Inactive before the indicator is attached, so no upload check starts until a test activates
    // the map.
    map->SetActive(false);
    game::OnlineUi::AttachToMap(map);
    auto* title = engine::GameObject::Create("Title", root);
    title->transform().pivot = {0, 0};
    title->transform().sizeDelta = {1080, 1920};
    game::OnlineUi::AttachToTitle(title);
    game::OnlineUi::BuildCanvasInfo(root);
}

bool OnlineFixture::StepUntil(const std::function<bool()>& done, float seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
    while (!done()) {
        // The limit is wall-clock time, not game time, and is tested only between frames. A
        // condition that already holds returns true without a single step.
        if (std::chrono::steady_clock::now() > until) return false;
        driver->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool OnlineFixture::Settle(float seconds) {
    auto* service = WebService::Instance.get();
    // Two quiet frames after the last reply: callbacks run, and what they sent has left too.
    int quiet = 0;
    return StepUntil(
        [&] {
            if (!service || service->InFlightCount() > 0)
                quiet = 0;
            else
                ++quiet;
            // The count passes 2 on the third quiet check in a row, which puts two frames between
            // the first and the last. A request seen in flight sets it back to 0. Without a web
            // service each check counts as quiet.
            return quiet > 2;
        },
        seconds);
}

} // namespace talom::game::test
