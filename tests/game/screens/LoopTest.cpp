// A whole campaign loop played by taps from the title screen: the map, a location and its
// clear, back to the map with the check mark, the refusal until a rest, the next location,
// and death bringing the map back with its dialogue.
#include "CampaignFixture.h"

#include "engine/ui/Image.h"
#include "game/encounter/Board.h"
#include "game/encounter/Status.h"
#include "game/screens/Map.h"
#include "game/screens/Pin.h"

namespace talom::game::test {
namespace {

using namespace engine;

class LoopTest : public CampaignFixture {
  protected:
    bool PinIsCurrent(int i) const {
        auto* pin = driver->Require(PinPath(i))->GetComponent<Pin>();
        return pin->image->color == Colour(1, 0, 0, 1);
    }
    // Taps the pin and its Begin button.
    void Begin(int pin) {
        driver->Tap(PinPath(pin));
        driver->Advance(0.4f);
        driver->Tap("CanvasMap/PinInfo/Window/Begin");
    }
};

TEST_F(LoopTest, TitleMapLocationClearMapRefusalRestAndTheNextLocation) {
    Build(NamedPlayer(1));
    InstallQuietMap();
    PlayToMap();
    ASSERT_TRUE(Active("CanvasMap"));
    ASSERT_TRUE(PinIsCurrent(0));

    Begin(0);
    driver->Advance(2.2f);
    ASSERT_TRUE(Active("CanvasInGame"));
    EXPECT_FLOAT_EQ(Save().supplies, 0.75f);
    driver->Advance(1.0f); // the first wave is dealt
    ClearAndLeave();

    ASSERT_TRUE(Active("CanvasMap"));
    EXPECT_FALSE(Active("CanvasInGame"));
    SaveData file = FileRecord();
    EXPECT_EQ(file.mapLevel, 2);
    EXPECT_TRUE(file.allowRest);
    EXPECT_TRUE(file.showMapTrader);
    EXPECT_FLOAT_EQ(file.supplies, 2.75f);
    EXPECT_EQ(file.money, 150);
    // The pin just cleared gets its check mark before the next one turns current.
    EXPECT_TRUE(Active(PinPath(0) + "/CheckMark"));
    EXPECT_FALSE(PinIsCurrent(1));
    EXPECT_TRUE(Active("CanvasMap/BorderPanel/Map/TraderPin"));
    driver->Advance(3.5f);
    EXPECT_FALSE(Active(PinPath(0) + "/CheckMark"));
    EXPECT_TRUE(PinIsCurrent(1));

    // No second raid before a night at home.
    Begin(1);
    EXPECT_EQ(DialogueLine(), FirstLine("D-03"));
    ReadDialogue();
    driver->Advance(2.2f);
    EXPECT_TRUE(Active("CanvasMap"));
    driver->Tap("CanvasMap/PinInfo/Window/Close");
    driver->Advance(0.4f);
    // A day passing at home clears the flag (the rest itself is the home's).
    Save().allowRest = false;

    Begin(1);
    driver->Advance(2.2f);
    ASSERT_TRUE(Active("CanvasInGame"));
    ASSERT_TRUE(scene.board->levelData);
    EXPECT_EQ(scene.board->levelData->name, "Maple Street");
    EXPECT_FLOAT_EQ(Save().supplies, 2.5f);
}

// The map's last location cleared for the first time: its own pin gets the check mark,
// and it stays the current one.
TEST_F(LoopTest, ClearingTheLastPinMarksThatPin) {
    Build(NamedPlayer(2));
    InstallQuietMap();
    auto map = std::make_shared<MapData>(*Database::Instance->maps[0]);
    map->pins.resize(2);
    Database::Instance->maps[0] = map;
    PlayToMap();
    ASSERT_TRUE(PinIsCurrent(1));

    Begin(1);
    driver->Advance(3.2f);
    ASSERT_TRUE(Active("CanvasInGame"));
    ClearAndLeave();

    ASSERT_TRUE(Active("CanvasMap"));
    EXPECT_EQ(FileRecord().mapLevel, 3);
    ReadDialogue(); // the map is finished
    EXPECT_TRUE(Active(PinPath(1) + "/CheckMark"));
    EXPECT_FALSE(Active(PinPath(0) + "/CheckMark"));
}

TEST_F(LoopTest, DeathBringsBackTheMapWithItsDialogueAndKeepsTheProgress) {
    SaveData record = NamedPlayer(3);
    record.day = 9;
    record.zombiesKilled = 23;
    Build(record);
    InstallQuietMap();
    PlayToMap();
    Begin(2);
    driver->Advance(3.2f);
    ASSERT_TRUE(Active("CanvasInGame"));
    ReadDialogue();
    Status::AddHp(-100);
    driver->Advance(1.5f);
    ASSERT_TRUE(Active("DeathPanel"));
    driver->Tap("DeathPanel");
    driver->Advance(3.5f);
    EXPECT_TRUE(Active("CanvasMap"));
    EXPECT_FALSE(Active("CanvasInGame"));
    EXPECT_EQ(DialogueLine(), FirstLine("D-05"));
    SaveData file = FileRecord();
    EXPECT_EQ(file.mapLevel, 3);
    EXPECT_EQ(file.name, "Rook");
    EXPECT_EQ(file.day, 1);
    EXPECT_TRUE(file.isTutorialDone);
    // The map shows the progress kept: three pins open, the third current.
    EXPECT_TRUE(Active(PinPath(2)));
    EXPECT_FALSE(Active(PinPath(3)));
    EXPECT_TRUE(PinIsCurrent(2));
}

} // namespace
} // namespace talom::game::test
