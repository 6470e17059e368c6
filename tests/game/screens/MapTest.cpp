// The map: pins by map level, the check mark before the next pin turns current, the
// finished map, the preview, and Begin's rest and supplies gates.
#include "CampaignFixture.h"

#include "engine/core/Tween.h"
#include "game/encounter/Board.h"
#include "game/screens/CanvasInGame.h"
#include "game/screens/Map.h"
#include "game/screens/Pin.h"

#include <fstream>

namespace talom::game::test {
namespace {

using namespace engine;

// Reaches the map by taps, then reads pins, texts, adverts and the save record to judge what came
// of them. A test shapes a record and builds the game from it, makes any change to the database or
// to Map::clearPrevious, and then goes to the map, because the pins are laid out from that state
// when the map is shown. Map levels count from 1 and pins from 0, so level 3 makes Pin2 current.
// Waits are the driver's time and have to outlast the fades and tweens they cover.
class MapTest : public CampaignFixture {
  protected:
    std::string PinPath(int i) const { return "CanvasMap/BorderPanel/Map/Levels/Pin" + std::to_string(i); }
    // A missing pin counts as hidden, which lets PinsShown ask for more pins than the map has.
    bool PinShown(int i) const {
        GameObject* pin = driver->Find(PinPath(i));
        return pin && pin->activeInHierarchy();
    }
    // Current means both red and bobbing: a pin that was coloured but whose tween is not running
    // does not pass.
    bool PinIsCurrent(int i) const {
        auto* pin = driver->Require(PinPath(i))->GetComponent<Pin>();
        return pin->image->color == Colour(1, 0, 0, 1) && Tween::IsRunning(pin->TweenKey());
    }
    // Looks at Pin0 to Pin9, so an eleventh pin would go uncounted. The trader's pin lies outside
    // Levels and is not counted either.
    int PinsShown() const {
        int n = 0;
        for (int i = 0; i < 10; ++i)
            n += PinShown(i) ? 1 : 0;
        return n;
    }
    // Opens the preview of a pin.
    void OpenPin(const std::string& path) {
        driver->Tap(path);
        driver->Advance(0.4f);
    }
    // Keeps only the first `count` pins of the campaign map (before the map is shown).
    void KeepPins(std::size_t count) {
        // Changes a copy and swaps the pointer, so the MapData loaded at first keeps its full
        // list. A count above the real number would add blank pins instead of cutting.
        auto map = std::make_shared<MapData>(*Database::Instance->maps[0]);
        map->pins.resize(count);
        Database::Instance->maps[0] = map;
    }
};

TEST_F(MapTest, TheHeaderShowsDaySuppliesAndTheMapName) {
    SaveData record = NamedPlayer(2);
    record.day = 7;
    record.supplies = 0.75f;
    Build(record);
    PlayToMap();
    EXPECT_EQ(TextOf("CanvasMap/Header/Day"), "DAY 7");
    EXPECT_EQ(TextOf("CanvasMap/Header/Supplies"), "0.75");
    EXPECT_EQ(TextOf("CanvasMap/Header/MapName"), "Ashgrove County");
    EXPECT_EQ(driver->PlayedCount("music/map"), 1);
    EXPECT_EQ(Map::GetName(), "Ashgrove County");
    // Level 2 is the second pin, Maple Street; level 42 lies past the last pin and yields a
    // placeholder name.
    EXPECT_EQ(Map::GetLevelName(2), "Maple Street");
    EXPECT_EQ(Map::GetLevelName(42), "N/A");
    driver->Advance(0.2f);
    ASSERT_FALSE(ads->interstitialsRequested.empty());
    EXPECT_EQ(ads->interstitialsRequested.back(), InterstitialId::BeginRun);
}

TEST_F(MapTest, AtMapLevelOneOnlyTheFirstPinShowsAndIsCurrent) {
    Build(NamedPlayer(1));
    PlayToMap();
    EXPECT_EQ(PinsShown(), 1);
    EXPECT_TRUE(PinIsCurrent(0));
    EXPECT_FALSE(Active(PinPath(0) + "/CheckMark"));
    EXPECT_EQ(TextOf(PinPath(0) + "/Plate/Name"), "Gas Station");
    EXPECT_FALSE(Active("CanvasMap/BorderPanel/Map/TraderPin"));
}

TEST_F(MapTest, TheCurrentPinBobsTenUnitsAboveItsPlace) {
    Build(NamedPlayer(1));
    PlayToMap();
    auto* pin = driver->Require(PinPath(0))->GetComponent<Pin>();
    // Both start at the resting height, so low can only record a dip below it and high only a rise
    // above it.
    float low = pin->orgPos.y, high = pin->orgPos.y;
    for (int i = 0; i < 90; ++i) {
        driver->Step();
        low = std::min(low, pin->transform().position().y);
        high = std::max(high, pin->transform().position().y);
    }
    EXPECT_NEAR(low, pin->orgPos.y, 0.5f);
    // Heights are sampled once a frame and the top of the bob may fall between two frames, hence
    // the half unit of slack.
    EXPECT_NEAR(high, pin->orgPos.y + Pin::BOB_HEIGHT, 0.5f);
    pin->StopTween();
    driver->Advance(0.5f);
    EXPECT_NEAR(pin->transform().position().y, pin->orgPos.y, 0.01f);
    EXPECT_FALSE(Tween::IsRunning(pin->TweenKey()));
}

TEST_F(MapTest, AtMapLevelThreeWithoutAClearThreePinsShowAtOnce) {
    Build(NamedPlayer(3));
    PlayToMap();
    EXPECT_EQ(PinsShown(), 3);
    EXPECT_TRUE(PinIsCurrent(2));
    EXPECT_FALSE(PinIsCurrent(1));
    EXPECT_FALSE(Active(PinPath(1) + "/CheckMark"));
}

TEST_F(MapTest, AClearPlaysTheCheckMarkBeforeTheNextPinTurnsCurrent) {
    Build(NamedPlayer(3));
    // Level 3 with a clear pending means that Pin1 was just cleared and Pin2 is what it opened.
    // The flag has to be set before Play is tapped, since the map acts on it when shown.
    Map::clearPrevious = true;
    driver->Tap("ReleaseNotes");
    driver->Tap("CanvasTitle/Play");
    driver->Advance(1.1f); // black: the map is shown now
    ASSERT_TRUE(Active("CanvasMap"));
    driver->Step(2);
    EXPECT_TRUE(PinShown(1));
    EXPECT_TRUE(Active(PinPath(1) + "/CheckMark"));
    EXPECT_FALSE(PinShown(2));
    // Two frames and 3.0 s after the first look, the check mark's 3.2 s are not yet up, so Pin2
    // stays hidden and the flag stays set. Another 0.4 s carries the clock past the end.
    driver->Advance(3.0f);
    EXPECT_FALSE(PinShown(2));
    EXPECT_TRUE(Map::clearPrevious);
    driver->Advance(0.4f); // the check mark is gone 3.2 s after it showed
    EXPECT_FALSE(Active(PinPath(1) + "/CheckMark"));
    EXPECT_TRUE(PinIsCurrent(2));
    EXPECT_FALSE(Map::clearPrevious);
    // The next showing plays no check mark.
    scene.gameManager->ShowCanvasMap(false);
    scene.gameManager->ShowCanvasMap(true);
    driver->Step(2);
    EXPECT_FALSE(Active(PinPath(1) + "/CheckMark"));
    EXPECT_TRUE(PinIsCurrent(2));
}

TEST_F(MapTest, AFinishedMapKeepsTheLastPinCurrentAndSaysSoOncePerRun) {
    // Level 6 would point to Pin5, but the map is cut to Pin0 to Pin4, so the current pin has to
    // be held at the last one.
    Build(NamedPlayer(6));
    KeepPins(5);
    PlayToMap();
    EXPECT_EQ(PinsShown(), 5);
    EXPECT_TRUE(PinIsCurrent(4));
    EXPECT_EQ(DialogueLine(), FirstLine("D-04"));
    // Read it to the end, then come back to the map: no second telling.
    while (Active("CanvasDialogue")) {
        driver->Advance(0.6f);
        driver->Tap("CanvasDialogue");
    }
    scene.gameManager->ShowCanvasMap(false);
    // The level is still past the end at this second showing, so nothing but the memory of the
    // first telling keeps the dialogue away.
    scene.gameManager->ShowCanvasMap(true);
    driver->Step(2);
    EXPECT_TRUE(PinIsCurrent(4));
    EXPECT_EQ(DialogueLine(), "");
}

TEST_F(MapTest, TheTraderPinShowsWhenTheRecordSaysSo) {
    SaveData record = NamedPlayer(4);
    record.showMapTrader = true;
    Build(record);
    PlayToMap();
    EXPECT_TRUE(Active("CanvasMap/BorderPanel/Map/TraderPin"));
    EXPECT_EQ(PinsShown(), 4);
}

TEST_F(MapTest, ThePreviewShowsACopyOfTheLocationWithItsNumbers) {
    Build(NamedPlayer(1));
    PlayToMap();
    OpenPin(PinPath(0));
    ASSERT_TRUE(Active("PinInfo"));
    EXPECT_EQ(TextOf("CanvasMap/PinInfo/Window/LevelName"), "Gas Station");
    EXPECT_EQ(TextOf("CanvasMap/PinInfo/Window/Waves"), "Run length: <color=#E54949>3</color>");
    EXPECT_EQ(TextOf("CanvasMap/PinInfo/Window/Cost"), "0.25");
    EXPECT_EQ(TextOf("CanvasMap/PinInfo/Window/SuppliesReward"), "Supplies Reward: <color=yellow>2</color>");
    EXPECT_EQ(TextOf("CanvasMap/PinInfo/Window/MoneyReward"), "Money Reward: <color=yellow>$50</color>");
    EXPECT_EQ(
        driver->Require("CanvasMap/PinInfo/Window/ThumbnailFrame/Thumbnail")->GetComponent<Image>()->sprite,
        "bg/location_1");
    EXPECT_EQ(driver->PlayedCount("sfx/ui_slide"), 1);
    // The board holds the same fresh copy, never the authored location.
    ASSERT_TRUE(scene.board->levelData);
    EXPECT_EQ(scene.board->levelData->name, "Gas Station");
    // Compares the pointers, not the contents: the name matches, yet the object is another one, so
    // a run that changes its location leaves the database as it was.
    EXPECT_NE(scene.board->levelData, Database::Instance->GetCurrentMap()->pins[0].levelData);
    // Closing slides it out and clears the board's location.
    driver->Tap("CanvasMap/PinInfo/Window/Close");
    EXPECT_FALSE(scene.board->levelData);
    driver->Advance(0.4f);
    EXPECT_FALSE(Active("PinInfo"));
}

// A set allowRest means that a rest is still owed. Begin tests it first, so the refusal comes with
// no advert and no supplies taken. The trader is then entered with the flag still set, which shows
// that the gate depends on the kind of location.
TEST_F(MapTest, RestIsRequiredBeforeAnotherLocationButNotForTheTrader) {
    SaveData record = NamedPlayer(2);
    record.allowRest = true;
    record.showMapTrader = true;
    Build(record);
    PlayToMap();
    OpenPin(PinPath(1));
    driver->Tap("CanvasMap/PinInfo/Window/Begin");
    EXPECT_EQ(DialogueLine(), FirstLine("D-03"));
    EXPECT_EQ(ads->interstitialsShown, 0);
    // Longer than the 2.2 s a successful Begin is given below, so a fade started in spite of the
    // refusal would be noticed.
    driver->Advance(2.5f);
    EXPECT_TRUE(Active("CanvasMap"));
    EXPECT_FLOAT_EQ(Save().supplies, 1);
    while (Active("CanvasDialogue")) {
        driver->Advance(0.6f);
        driver->Tap("CanvasDialogue");
    }
    driver->Tap("CanvasMap/PinInfo/Window/Close");
    driver->Advance(0.4f);
    OpenPin("CanvasMap/BorderPanel/Map/TraderPin");
    driver->Tap("CanvasMap/PinInfo/Window/Begin");
    EXPECT_EQ(DialogueLine(), "");
    EXPECT_EQ(ads->interstitialsShown, 0); // no advert before the trader either
    driver->Advance(2.2f);
    EXPECT_TRUE(Active("CanvasInGame"));
    EXPECT_FALSE(Active("CanvasMap"));
    ASSERT_TRUE(scene.board->levelData);
    EXPECT_TRUE(scene.board->levelData->IsTrader());
}

struct SuppliesCase {
    // Becomes the tail of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* what;
    float supplies;
    bool enters;
};

class BeginSupplies : public MapTest, public ::testing::WithParamInterface<SuppliesCase> {};

// The first location costs 0.25 and having exactly that is enough: 0.25 - 0.25 leaves 0 and the
// location opens, while 0.2 is refused and stays 0.2.
TEST_P(BeginSupplies, EntersOnlyWithEnoughAndDeductsInMemory) {
    const SuppliesCase& c = GetParam();
    SaveData record = NamedPlayer(1);
    record.supplies = c.supplies;
    Build(record);
    PlayToMap();
    OpenPin(PinPath(0));
    driver->ClearPlayed();
    driver->Tap("CanvasMap/PinInfo/Window/Begin");
    EXPECT_EQ(ads->interstitialsShown, 1); // shown before the supplies test
    EXPECT_EQ(SlidingTextShown("Insufficient supplies"), !c.enters);
    EXPECT_EQ(driver->PlayedCount("sfx/ui_invalid"), c.enters ? 0 : 1);
    driver->Advance(2.2f);
    EXPECT_EQ(Active("CanvasInGame"), c.enters);
    EXPECT_EQ(Active("CanvasMap"), !c.enters);
    EXPECT_FALSE(Active("PinInfo") && c.enters);
    EXPECT_FLOAT_EQ(Save().supplies, c.enters ? 0.f : c.supplies);
    // The deduction is in memory only: the file is written when the location is left.
    EXPECT_FLOAT_EQ(FileRecord().supplies, c.supplies);
}

INSTANTIATE_TEST_SUITE_P(Supplies, BeginSupplies,
                         ::testing::Values(SuppliesCase{"Short", 0.2f, false},
                                           SuppliesCase{"Exact", 0.25f, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(MapTest, TheLoadoutShowsTheSavedBackpackAndMoneyAndHidesTheBanner) {
    Build(NamedPlayer(1));
    PlayToMap();
    driver->Tap("CanvasMap/LoadoutButton");
    ASSERT_TRUE(Active("CanvasMap/Loadout"));
    EXPECT_EQ(TextOf("CanvasMap/Loadout/Window/Money"), "$100");
    int filled = 0;
    for (int i = 0; i < 10; ++i)
        filled +=
            TextOf("CanvasMap/Loadout/Window/Backpack/Slots/Slot" + std::to_string(i) + "/Name") != "Empty";
    EXPECT_EQ(filled, 6);
    EXPECT_EQ(ads->bannersHidden, 1);
    driver->Tap("CanvasMap/Loadout/Window/Close");
    EXPECT_FALSE(Active("CanvasMap/Loadout"));
    EXPECT_EQ(ads->bannersShown, 1);
}

TEST_F(MapTest, TheRaidPanelOpensAndATapClosesIt) {
    Build(NamedPlayer(1));
    PlayToMap();
    driver->Tap("CanvasMap/RaidButton");
    EXPECT_TRUE(Active("CanvasMap/Raid"));
    driver->Tap("CanvasMap/Raid");
    EXPECT_FALSE(Active("CanvasMap/Raid"));
}

TEST_F(MapTest, HomeFadesToTheInRunScreenAtHome) {
    Build(NamedPlayer(1));
    PlayToMap();
    driver->Tap("CanvasMap/Home");
    driver->Advance(2.2f);
    EXPECT_TRUE(Active("CanvasInGame"));
    EXPECT_FALSE(Active("CanvasMap"));
    // Home and the locations share CanvasInGame, so the canvas being active does not tell them
    // apart; this flag does.
    EXPECT_TRUE(CanvasInGame::isHome);
}

} // namespace
} // namespace talom::game::test

namespace talom::game::test {
namespace {

// A record from out of range (no such map, no such level, debts, no health) is brought into
// it, the player hears once what became of the old file, and the campaign goes on from the
// map: the first pin shows and its location can be entered.
TEST_F(MapTest, AnOutOfRangeRecordIsMendedAndTheCampaignGoesOnFromTheMap) {
    // Four fields are out of range and come back as hp 1, money 0, mapIdx 0 and mapLevel 1. The
    // supplies are valid and cover the 0.25 that entering the first location costs at the end.
    const std::string text = "{\"id\":\"Rook_key\",\"name\":\"Rook\",\"hp\":-3,\"money\":-40,\"mapIdx\":99,"
                             "\"mapLevel\":0,\"supplies\":1,\"isTutorialDone\":true}";
    // The unnamed stream closes at the end of this statement, so the whole text is on disk before
    // BuildOverTheFile runs.
    std::ofstream(Persistence::SaveFile()) << text;
    BuildOverTheFile();
    driver->Step();
    const std::string kept = Persistence::SaveFile() + ".bad-1";
    EXPECT_EQ(engine::Files::ReadAllText(kept), text);
    ASSERT_TRUE(Active("CanvasDialogue")) << "the player is told on the title screen";
    EXPECT_NE(DialogueLine().find("(health, progress on the map, money, map)"), std::string::npos)
        << DialogueLine();
    // The word covers the title screen: a tap meant for play reaches the dialogue instead.
    driver->Tap("CanvasTitle/Play");
    // Time enough for the fade to the map, had the tap reached Play.
    driver->Advance(2.2f);
    EXPECT_TRUE(Active("CanvasTitle"));
    EXPECT_FALSE(Active("CanvasMap"));
    std::string last;
    while (Active("CanvasDialogue")) {
        // Taken before the tap, since the last tap closes the dialogue; the loop therefore ends
        // with the final page in last.
        last = DialogueLine();
        driver->Advance(0.6f);
        driver->Tap("CanvasDialogue");
    }
    EXPECT_NE(last.find("talom_sav.json.bad-1, in the folder " + folder.string()), std::string::npos) << last;
    EXPECT_EQ(Save().hp, 1);
    EXPECT_EQ(Save().money, 0);
    EXPECT_EQ(Save().mapIdx, 0);
    EXPECT_EQ(Save().mapLevel, 1);

    PlayToMap();
    ASSERT_TRUE(Active("CanvasMap"));
    EXPECT_FALSE(Active("CanvasDialogue")) << "told once, not again on the map";
    EXPECT_TRUE(Active(PinPath(0)));
    OpenPin(PinPath(0));
    driver->Tap("CanvasMap/PinInfo/Window/Begin");
    driver->Advance(2.2f);
    EXPECT_TRUE(Active("CanvasInGame"));
    ASSERT_TRUE(scene.board->levelData);
    EXPECT_EQ(scene.board->levelData->name, "Gas Station");
}

} // namespace
} // namespace talom::game::test
