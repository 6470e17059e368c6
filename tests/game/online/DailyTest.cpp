// The daily challenge from the map: the pin asks for the day's seed, the day's run plays in
// a slot of its own from the fixed starting record, and ending it brings the player back to
// their own campaign exactly as they left it, with the run on the day's board.
#include "server/core/Daily.h"
#include "OnlineFixture.h"
#include "app/AppOptions.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/data/Database.h"
#include "game/data/Globals.h"
#include "game/data/Persistence.h"
#include "game/encounter/Status.h"
#include "game/history/RunHistory.h"
#include "game/online/DailyChallenge.h"
#include "game/online/DailyPin.h"
#include "game/online/WebService.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/Replays.h"
#include "game/scene/SceneBuilder.h"

#include <httplib.h>

#include <chrono>
#include <thread>

namespace talom::game::test {
namespace {

namespace fs = std::filesystem;
using Attempt = DailyChallenge::Attempt;

std::string Today() {
    return server::Daily::DateOf(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
}

// One session of the whole game over the save file the slot points at, recorded as the game
// records it, against the test's service.
class Session {
  public:
    explicit Session(const std::string& url) {
        app::AppOptions::Current().leaderboardUrl = url;
        driver = std::make_unique<talom::test::Driver>();
        scene = SceneBuilder::Build({});
        DailyChallenge::SwitchSession = [this] { switched = true; };
        recorder = std::make_unique<ReplayRecorder>(driver->engine(), Replays::BeginSessionFile(),
                                                    engine::Random::Seed());
        driver->Step();
    }
    ~Session() {
        recorder.reset();
        driver.reset();
    }
    talom::test::Driver& d() { return *driver; }
    DailyPin& Pin() { return *driver->Require("CanvasMap/DailyPin")->GetComponent<DailyPin>(); }
    void PlayToMap() {
        if (driver->IsShown("ReleaseNotes")) driver->Tap("ReleaseNotes");
        driver->Tap("CanvasTitle/Play");
        driver->Advance(2.2f);
    }
    // Steps (letting real time pass for the network) until `done` or five seconds ran out.
    bool StepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            driver->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    bool switched = false;

  private:
    std::unique_ptr<talom::test::Driver> driver;
    SceneBuilder::Scene scene;
    std::unique_ptr<ReplayRecorder> recorder;
};

// The verifier's line on the replay at `path`, as the service runs it for a daily run.
std::string Verify(const std::string& path, const std::string& date) {
    const std::string command =
        std::string("'") + TALOM_VERIFY_BIN + "' --daily " + date + " '" + path + "' 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

class DailyFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("talom-daily-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        engine::Log::toStderr = false;
        Persistence::SetSaveFile((folder / "talom_sav.json").string());
        // The player's own campaign, some way along.
        SaveData own = Globals::FreshSaveData();
        own.id = "Ana_x9Qm2V7c0LpZ3rT8yW5nK4dF6hJ1sA0gE2uI9oP7qR3tY5wX8zC1vB4nM6abc";
        own.name = "Ana";
        own.isTutorialDone = true;
        own.day = 6;
        own.money = 345;
        own.zombiesKilled = 21;
        own.deck = {"WM-08:1", "HL-01:1"};
        ASSERT_TRUE(Persistence::Save(own));
        homeSave = Persistence::SaveFile();
    }
    void TearDown() override {
        uint64_t ignored = 0;
        DailyChallenge::RequestHome();
        DailyChallenge::ApplyRequest(&ignored);
        app::AppOptions::Current().leaderboardUrl.clear();
        engine::Log::toStderr = true;
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Every file of the player's own slot, by name, with its bytes (the daily folder apart).
    std::map<std::string, std::string> OwnFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string rel = fs::relative(entry.path(), folder).string();
            if (rel.rfind(DailyChallenge::FOLDER, 0) == 0 || !entry.is_regular_file()) continue;
            files[rel] = engine::Files::ReadAllText(entry.path().string()).value_or("?");
        }
        return files;
    }
    std::string DayFolder(const std::string& date) const { return DailyChallenge::FolderOf(homeSave, date); }

    fs::path folder;
    std::string homeSave;
    TestService service;
};

TEST_F(DailyFixture, ThePinStartsTheDaysRunInItsOwnSlotAndEndingItBringsThePlayerHome) {
    const std::string today = Today();
    std::map<std::string, std::string> before;
    {
        Session own(service.Url());
        own.PlayToMap();
        before = OwnFiles();
        DailyPin& pin = own.Pin();
        EXPECT_EQ(pin.GetState(), DailyPin::State::Open);
        EXPECT_EQ(own.d().TextOf("CanvasMap/DailyPin/DailyStatus"), "Today's run: tap to start");
        own.d().Tap("CanvasMap/DailyPin/DailyMarker");
        EXPECT_EQ(pin.GetState(), DailyPin::State::Asking);
        // A second tap while the seed is on its way starts nothing twice.
        own.d().Tap("CanvasMap/DailyPin/DailyMarker");
        ASSERT_TRUE(own.StepUntil([&] { return own.switched; }));
        // Nothing of the player's own was written on the way.
        EXPECT_EQ(Database::Instance->GetSaveData().day, 6);
    }
    EXPECT_EQ(OwnFiles().at("talom_sav.json"), before.at("talom_sav.json"));
    uint64_t seed = 0;
    ASSERT_TRUE(DailyChallenge::ApplyRequest(&seed));
    EXPECT_EQ(seed, server::Daily::SeedFor(today, server::ServiceOptions().dailySalt));
    ASSERT_EQ(DailyChallenge::InPlay(), today);
    EXPECT_EQ(fs::path(Persistence::SaveFile()).parent_path(), fs::path(DayFolder(today)));
    Replays::SeedSession(seed);
    {
        Session daily(service.Url());
        // The fixed starting record, with the player's identity and nothing else of theirs.
        const SaveData& start = Database::Instance->GetSaveData();
        EXPECT_TRUE(DailyChallenge::IsStartingRecord(start, today, seed));
        EXPECT_EQ(start.name, "Ana");
        EXPECT_EQ(start.day, 1);
        EXPECT_EQ(start.money, 100);
        daily.PlayToMap();
        EXPECT_TRUE(daily.d().IsShown("CanvasMap/BorderPanel/Map/Levels/Pin0"));
        EXPECT_EQ(daily.d().TextOf("CanvasMap/DailyPin/DailyPlate/Name"), "DAILY " + today);
        // The daily run starts: the first location is entered.
        daily.d().Tap("CanvasMap/BorderPanel/Map/Levels/Pin0");
        daily.d().Advance(0.5f);
        daily.d().Tap("Begin");
        daily.d().Advance(2.5f);
        EXPECT_TRUE(daily.d().IsShown("CanvasInGame"));
        EXPECT_FALSE(daily.d().IsShown("CanvasMap"));
    }
    // The session was left in the run (the window closed): the attempt goes on, and the
    // next session is the player's own again. Going back in picks the run up where it was.
    DailyChallenge::RequestHome();
    ASSERT_TRUE(DailyChallenge::ApplyRequest(&seed));
    EXPECT_EQ(Persistence::SaveFile(), homeSave);
    ASSERT_TRUE(DailyChallenge::ReadAttempt(DayFolder(today)));
    EXPECT_EQ(DailyChallenge::ReadAttempt(DayFolder(today))->state, Attempt::State::Playing);
    DailyChallenge::RequestDaily(today, 12345);
    ASSERT_TRUE(DailyChallenge::ApplyRequest(&seed));
    EXPECT_EQ(seed, 0u) << "a run under way is gone on with, not begun again";
    {
        Session daily(service.Url());
        daily.PlayToMap();
        EXPECT_EQ(daily.Pin().GetState(), DailyPin::State::Playing);
        // Ending it takes two taps; one alone lapses.
        daily.d().Tap("CanvasMap/DailyPin/DailyMarker");
        EXPECT_EQ(daily.Pin().GetState(), DailyPin::State::ConfirmEnd);
        daily.d().Advance(DailyPin::CONFIRM_SECONDS + 0.5f);
        EXPECT_EQ(daily.Pin().GetState(), DailyPin::State::Playing);
        EXPECT_FALSE(daily.switched);
        daily.d().Tap("CanvasMap/DailyPin/DailyMarker");
        daily.d().Tap("CanvasMap/DailyPin/DailyMarker");
        EXPECT_TRUE(daily.switched);
    }
    EXPECT_EQ(DailyChallenge::ReadAttempt(DayFolder(today))->state, Attempt::State::Ended);
    ASSERT_TRUE(DailyChallenge::ApplyRequest(&seed));
    EXPECT_FALSE(DailyChallenge::InPlay());
    {
        Session own(service.Url());
        EXPECT_EQ(Database::Instance->GetSaveData().day, 6);
        EXPECT_EQ(Database::Instance->GetSaveData().money, 345);
        own.PlayToMap();
        // The ended run goes up, and the day's run is used.
        ASSERT_TRUE(own.StepUntil([&] {
            return DailyChallenge::ReadAttempt(DayFolder(today))->state == Attempt::State::Uploaded;
        }));
        EXPECT_EQ(own.Pin().GetState(), DailyPin::State::Used);
        EXPECT_EQ(own.d().TextOf("CanvasMap/DailyPin/DailyStatus"), "Used today: see the board");
        httplib::Client client("127.0.0.1", std::stoi(service.Url().substr(17)));
        auto board = client.Get("/index.php?daily_leaderboard=1");
        ASSERT_TRUE(board);
        auto json = engine::JsonReader::Parse(board->body);
        ASSERT_TRUE(json && json->contains("1")) << board->body;
        EXPECT_EQ((*json)["1"]["user_name"], "Ana");
        EXPECT_EQ((*json)["1"]["days"], "1");
        // A tap on the used pin opens the day's board.
        own.d().Tap("CanvasMap/DailyPin/DailyMarker");
        ASSERT_TRUE(own.StepUntil([&] { return own.d().TextOf("Page").size() > 0; }));
        EXPECT_NE(own.d().TextOf("Page").find(today), std::string::npos);
    }
    // The verifier reads the day's seed and the fixed start off the uploaded replay.
    std::vector<fs::path> replays;
    for (const auto& entry : fs::directory_iterator(fs::path(DayFolder(today)) / Replays::FOLDER))
        replays.push_back(entry.path());
    ASSERT_EQ(replays.size(), 1u);
    const std::string line = Verify(replays.front().string(), today);
    EXPECT_EQ(server::Daily::CheckVerifierLine(line, today, server::ServiceOptions().dailySalt), "") << line;
    // The player's own slot, byte for byte, apart from what its own session wrote about
    // itself (its replay and the record of its sessions).
    std::map<std::string, std::string> after = OwnFiles();
    EXPECT_EQ(after.at("talom_sav.json"), before.at("talom_sav.json"));
}

TEST_F(DailyFixture, ADeathEndsTheRunAndItStaysWithTheDayItBegan) {
    // The run began yesterday, before midnight; the player dies after it.
    const std::string yesterday = server::Daily::DateOf(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() -
        86400);
    const std::string own = engine::Files::ReadAllText(homeSave).value_or("");
    DailyChallenge::RequestDaily(yesterday, 4242);
    uint64_t seed = 0;
    ASSERT_TRUE(DailyChallenge::ApplyRequest(&seed));
    EXPECT_EQ(seed, 4242u);
    Replays::SeedSession(seed);
    {
        Session daily(service.Url());
        daily.PlayToMap();
        daily.d().Tap("CanvasMap/BorderPanel/Map/Levels/Pin0");
        daily.d().Advance(0.5f);
        daily.d().Tap("Begin");
        daily.d().Advance(2.5f);
        ASSERT_TRUE(daily.d().IsShown("CanvasInGame"));
        Database::Instance->GetSaveData().zombiesKilled = 3;
        Status::AddHp(-100);
        daily.d().Advance(3);
        ASSERT_TRUE(daily.d().IsShown("DeathPanel"));
        // The location's story line is read to its end.
        for (int i = 0; i < 40 && daily.d().IsShown("CanvasDialogue"); ++i) {
            daily.d().Tap("CanvasDialogue");
            daily.d().Advance(0.5f);
        }
        daily.d().Tap("DeathPanel");
        daily.d().Advance(2.5f);
        EXPECT_TRUE(daily.switched);
    }
    // The run is kept as it ended, and marked for the upload; no fresh campaign began in it.
    const SaveData ended =
        Persistence::Deserialise(engine::Files::ReadAllText(Persistence::SaveFile()).value_or(""))
            .value_or(SaveData{});
    EXPECT_EQ(ended.zombiesKilled, 3);
    EXPECT_EQ(DailyChallenge::ReadAttempt(DayFolder(yesterday))->state, Attempt::State::Ended);
    ASSERT_TRUE(DailyChallenge::ApplyRequest(&seed));
    EXPECT_EQ(engine::Files::ReadAllText(homeSave).value_or(""), own);
    {
        Session home(service.Url());
        home.PlayToMap();
        ASSERT_TRUE(home.StepUntil([&] {
            return DailyChallenge::ReadAttempt(DayFolder(yesterday))->state == Attempt::State::Uploaded;
        }));
        // Today's run is still open: the one that ended belonged to yesterday.
        EXPECT_EQ(home.Pin().GetState(), DailyPin::State::Open);
    }
    httplib::Client client("127.0.0.1", std::stoi(service.Url().substr(17)));
    auto board = client.Get(("/index.php?daily_leaderboard=1&date=" + yesterday).c_str());
    ASSERT_TRUE(board);
    EXPECT_NE(board->body.find("\"zombies_killed\":\"3\""), std::string::npos) << board->body;
    auto todays = client.Get("/index.php?daily_leaderboard=1");
    ASSERT_TRUE(todays);
    EXPECT_EQ(todays->body, "{}");
}

TEST_F(DailyFixture, WithTheServiceDownThePinSaysSoAndNothingStarts) {
    TestService down;
    const std::string url = down.Url();
    down.Stop();
    Session own(url);
    own.PlayToMap();
    own.d().Tap("CanvasMap/DailyPin/DailyMarker");
    ASSERT_TRUE(own.StepUntil([&] { return own.Pin().GetState() != DailyPin::State::Asking; }));
    EXPECT_EQ(own.Pin().GetState(), DailyPin::State::Down);
    EXPECT_EQ(own.d().TextOf("CanvasMap/DailyPin/DailyStatus"), "The service is down: no daily run now");
    own.d().Advance(3);
    EXPECT_FALSE(own.switched);
    EXPECT_FALSE(DailyChallenge::SwitchRequested());
    EXPECT_FALSE(fs::exists(folder / DailyChallenge::FOLDER));
}

TEST_F(DailyFixture, AnEndedRunWaitsForTheServiceAndGoesUpWhenItAnswers) {
    const std::string today = Today();
    DailyChallenge::RequestDaily(today, 77);
    uint64_t seed = 0;
    ASSERT_TRUE(DailyChallenge::ApplyRequest(&seed));
    ASSERT_TRUE(engine::Files::MakeDirs(Replays::Folder()));
    ASSERT_TRUE(engine::Files::WriteAllTextAtomic(Replays::Folder() + "/run.replay", "replay bytes"));
    DailyChallenge::EndAttempt();
    ASSERT_TRUE(DailyChallenge::ApplyRequest(&seed));
    {
        TestService down;
        const std::string url = down.Url();
        down.Stop();
        Session home(url);
        home.PlayToMap();
        home.d().Advance(1);
        EXPECT_TRUE(home.StepUntil([&] { return WebService::Instance->InFlightCount() == 0; }));
        // Used all the same: the day's one run is over, whether or not the board has it yet.
        EXPECT_EQ(home.Pin().GetState(), DailyPin::State::Used);
    }
    EXPECT_EQ(DailyChallenge::ReadAttempt(DayFolder(today))->state, Attempt::State::Ended);
    {
        Session home(service.Url());
        home.PlayToMap();
        ASSERT_TRUE(home.StepUntil([&] {
            return DailyChallenge::ReadAttempt(DayFolder(today))->state == Attempt::State::Uploaded;
        }));
        // The map's own upload may still be on its way: let it land before counting.
        home.d().Advance(1);
        EXPECT_TRUE(home.StepUntil([&] { return WebService::Instance->InFlightCount() == 0; }));
    }
    // Seen again, it is not sent twice.
    const int posts = service.Posts();
    {
        Session home(service.Url());
        home.PlayToMap();
        home.d().Advance(1);
        EXPECT_TRUE(home.StepUntil([&] { return WebService::Instance->InFlightCount() == 0; }));
    }
    // Only the map's upload indicator posted, with the player's own run.
    EXPECT_EQ(service.Posts(), posts + 1);
}

TEST(DailyChallenge, TheStartingRecordIsTheSameForEveryoneButTheirIdentity) {
    const SaveData a = DailyChallenge::StartingRecordFor("2026-12-25", 99, "id-a", "Ann");
    const SaveData b = DailyChallenge::StartingRecordFor("2026-12-25", 99, "id-b", "Bob");
    EXPECT_TRUE(DailyChallenge::IsStartingRecord(a, "2026-12-25", 99));
    EXPECT_TRUE(DailyChallenge::IsStartingRecord(b, "2026-12-25", 99));
    EXPECT_TRUE(a.isTutorialDone);
    EXPECT_EQ(a.deck, Globals::FreshSaveData().deck);
    SaveData moved = a;
    moved.money += 1;
    EXPECT_FALSE(DailyChallenge::IsStartingRecord(moved, "2026-12-25", 99));
    moved = a;
    moved.deck.push_back("WM-01:3");
    EXPECT_FALSE(DailyChallenge::IsStartingRecord(moved, "2026-12-25", 99));
}

} // namespace
} // namespace talom::game::test
