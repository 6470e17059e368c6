// The record of runs: clearing locations counts toward the campaign, a death writes its one
// entry, a damaged record is kept aside whole, and the statistics panel reads it back.
#include "game/encounter/LocationFixture.h"

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "game/history/RunHistory.h"

#include <fstream>
#include <functional>

#include <sys/stat.h>

namespace talom::game::test {

class HistoryTest : public LocationFixture {
  protected:
    void SetUp() override {
        LocationFixture::SetUp();
        UseClock("2026-12-20T18:00:00Z");
        // The first start wrote a record on the wall clock; the test's campaign begins on its own.
        std::filesystem::remove(HistoryFile());
        Restart();
    }
    void UseClock(const std::string& now) {
        clockNow = now;
        RunHistory::Clock = [this] { return clockNow; };
    }
    std::string HistoryFile() { return (folder / RunHistory::FILE_NAME).string(); }
    engine::Json Written() {
        auto text = engine::Files::ReadAllText(HistoryFile());
        return engine::JsonReader::Parse(text.value_or("{}")).value_or(engine::Json::object());
    }
    // A fresh scene over the same folder, as when the game is started again.
    void Restart() {
        driver.reset();
        driver = std::make_unique<talom::test::Driver>();
        RunHistory::Clock = [this] { return clockNow; };
        scene = SceneBuilder::Build({});
    }
    // Plays a one-wave location through its rewards and out by the exit.
    void ClearAndLeave(const LevelPtr& level) {
        Start(level);
        Deal(0, Card("WM-01"), true);
        Settle();
        d().Tap("ExitSign");
        d().Advance(1.1f);
        // A trader pays nothing and shows no rewards: the one press takes the player away.
        if (level->IsTrader()) return d().Advance(1.8f);
        d().Tap("LevelClearInfo");
        d().Advance(0.4f);
        d().Tap("ExitSign");
        d().Advance(2.5f);
    }
    // Dies at a location: a flip lets a zombie strike the last hit points away, then a tap on
    // the death panel once it allows one.
    void DieAt(const LevelPtr& level) {
        Start(level, 3, 10);
        Deal(0, Zombie("Z-01", 5, 5), true);
        Deal(4, Card("WM-01"), false);
        Settle();
        TapSlot(4);
        d().Advance(1.5f);
        d().Tap("DeathPanel");
        d().Tap("DeathPanel");
        d().Advance(3);
    }
    std::string clockNow;
};

TEST_F(HistoryTest, ADeathAppendsOneEntryWithTheCampaignsTally) {
    ClearAndLeave(TestLevel(1, "Warehouse", 1));
    ClearAndLeave(TestLevel(1, "Trader", 1)); // the trader is no location cleared
    EXPECT_EQ(Written()["campaign"]["locationsCleared"], 1);
    EXPECT_TRUE(Written()["runs"].empty());

    // Another evening: the campaign goes on from where it began.
    UseClock("2026-12-21T19:00:00Z");
    Restart();
    EXPECT_EQ(Written()["campaign"]["started"], "2026-12-20T18:00:00Z");
    Save().day = 9;
    Save().zombiesKilled = 23;
    UseClock("2026-12-22T21:30:00Z");
    DieAt(TestLevel(3, "Maple Street"));
    engine::Json runs = Written()["runs"];
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]["started"], "2026-12-20T18:00:00Z");
    EXPECT_EQ(runs[0]["ended"], "2026-12-22T21:30:00Z");
    EXPECT_EQ(runs[0]["daysSurvived"], 9);
    EXPECT_EQ(runs[0]["zombiesKilled"], 23);
    EXPECT_EQ(runs[0]["locationsCleared"], 1);
    EXPECT_EQ(runs[0]["ending"], "Died in Maple Street");
    // A new campaign begins at the death, with nothing cleared yet; the save file's keys are
    // the ones they always were.
    EXPECT_EQ(Written()["campaign"]["started"], "2026-12-22T21:30:00Z");
    EXPECT_EQ(Written()["campaign"]["locationsCleared"], 0);
    auto save = engine::JsonReader::Parse(engine::Files::ReadAllText(Persistence::SaveFile()).value_or(""));
    ASSERT_TRUE(save);
    std::vector<std::string> keys;
    for (auto it = save->begin(); it != save->end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "hp", "av", "mapIdx", "mapLevel", "money",
                                              "supplies", "day", "showMapTrader", "allowRest",
                                              "zombiesKilled", "isTutorialDone", "deck", "storage", "coms"}));

    // The record outlives the game: a second death after a restart makes two entries.
    Restart();
    DieAt(TestLevel(3, "Warehouse"));
    ASSERT_EQ(Written()["runs"].size(), 2u);
    EXPECT_EQ(Written()["runs"][1]["daysSurvived"], 1);
    EXPECT_EQ(Written()["runs"][1]["locationsCleared"], 0);
}

TEST_F(HistoryTest, ADamagedRecordIsKeptAsideWholeAndANewOneBegins) {
    const std::string damaged = "{\"runs\": [{\"daysSurvived\": 12, \"ended\": ";
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::ofstream(HistoryFile(), std::ios::trunc) << damaged;
        Restart();
        EXPECT_TRUE(RunHistory::Instance->Runs().empty());
        EXPECT_TRUE(RunHistory::Instance->Writable());
    }
    // Each damaged file has its own copy; neither was written over.
    EXPECT_EQ(engine::Files::ReadAllText(HistoryFile() + ".damaged"), damaged);
    EXPECT_EQ(engine::Files::ReadAllText(HistoryFile() + ".damaged-2"), damaged);
    DieAt(TestLevel(2));
    EXPECT_EQ(Written()["runs"].size(), 1u);
}

TEST_F(HistoryTest, ARecordThatCannotBeReadIsNeverWrittenOver) {
    // Something the game cannot read where the record should be (here a folder).
    std::filesystem::remove(HistoryFile());
    std::filesystem::create_directories(HistoryFile());
    std::ofstream(HistoryFile() + "/kept") << "the player's";
    Restart();
    EXPECT_FALSE(RunHistory::Instance->Writable());
    DieAt(TestLevel(2));
    EXPECT_EQ(engine::Files::ReadAllText(HistoryFile() + "/kept"), "the player's");
    EXPECT_TRUE(std::filesystem::is_directory(HistoryFile()));
    EXPECT_FALSE(scene.inGame->activeSelf()); // the restart itself went on as usual
}

TEST_F(HistoryTest, TheStatisticsPanelShowsTheBestRunTheTotalsAndTheLastTenNewestFirst) {
    engine::Json runs = engine::Json::array();
    for (int i = 0; i < 12; ++i) {
        RunRecord r;
        r.started = "2026-11-" + std::to_string(10 + i) + "T18:00:00Z";
        r.ended = "2026-11-" + std::to_string(10 + i) + "T22:00:00Z";
        // Runs 3 and 7 share the most days; 7 killed more, so it is the best. Run 9 matches
        // 7 exactly but came later.
        r.daysSurvived = (i == 3 || i == 7 || i == 9) ? 8 : 2;
        r.zombiesKilled = i == 3 ? 10 : (i == 7 || i == 9) ? 30 : 4;
        r.locationsCleared = 1;
        r.ending = "Died in Place " + std::to_string(i);
        runs.push_back(r.ToJson());
    }
    std::ofstream(HistoryFile(), std::ios::trunc) << engine::Json{{"runs", runs}}.dump();
    Restart();
    d().Tap("CanvasTitle/StatsButton");
    d().Advance(0.4f);
    const std::string w = "CanvasTitle/StatsPanel/Window/";
    ASSERT_TRUE(d().IsShown("CanvasTitle/StatsPanel"));
    EXPECT_EQ(d().TextOf(w + "Best"), "8 DAYS");
    EXPECT_EQ(d().TextOf(w + "BestDetail"), "30 zombies killed, 1 cleared. Died in Place 7, 17 Nov 2026.");
    EXPECT_EQ(d().TextOf(w + "TotalRuns"), "12");
    EXPECT_EQ(d().TextOf(w + "TotalDays"), std::to_string(9 * 2 + 3 * 8));
    EXPECT_EQ(d().TextOf(w + "TotalZombies"), std::to_string(9 * 4 + 10 + 30 + 30));
    EXPECT_EQ(d().TextOf(w + "TotalLocations"), "12");
    EXPECT_EQ(d().TextOf(w + "Run0/Ending"), "Died in Place 11");
    EXPECT_EQ(d().TextOf(w + "Run0/Date"), "21 Nov");
    EXPECT_EQ(d().TextOf(w + "Run9/Ending"), "Died in Place 2");
    EXPECT_FALSE(d().IsShown(w + "Empty"));
    d().Tap(w + "Close");
    d().Advance(0.4f);
    EXPECT_FALSE(d().IsShown("CanvasTitle/StatsPanel"));
}

TEST_F(HistoryTest, WithNoRunYetThePanelSaysSo) {
    d().Tap("CanvasTitle/StatsButton");
    d().Advance(0.4f);
    const std::string w = "CanvasTitle/StatsPanel/Window/";
    EXPECT_EQ(d().TextOf(w + "Best"), "NO RUNS YET");
    EXPECT_EQ(d().TextOf(w + "TotalRuns"), "0");
    EXPECT_TRUE(d().IsShown(w + "Empty"));
    EXPECT_FALSE(d().IsShown(w + "Run0"));
    EXPECT_FALSE(d().IsShown(w + "Heads"));
}

} // namespace talom::game::test

namespace talom::game::test {

// A record that is a pipe with no writer or a link to an endless device is set aside at once
// (start-up never waits on it), and what a killed write left beside it is cleared away.
TEST_F(HistoryTest, APipeOrADeviceIsSetAsideAndAKilledWritesTemporaryIsCleared) {
    using Make = std::function<void(const std::string&)>;
    const Make makers[] = {
        [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
        [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
    };
    int n = 0;
    for (const auto& make : makers) {
        std::filesystem::remove(HistoryFile());
        make(HistoryFile());
        std::ofstream(HistoryFile() + ".tmp-Ab12Cd") << "{\"runs\": [";
        Restart();
        ++n;
        EXPECT_TRUE(RunHistory::Instance->Writable());
        std::error_code ec;
        EXPECT_TRUE(std::filesystem::exists(
            std::filesystem::symlink_status(HistoryFile() + (n == 1 ? ".damaged" : ".damaged-2"), ec)));
        EXPECT_TRUE(std::filesystem::is_regular_file(HistoryFile())) << "a new record of its own";
        EXPECT_FALSE(engine::Files::Exists(HistoryFile() + ".tmp-Ab12Cd"));
    }
}

} // namespace talom::game::test
