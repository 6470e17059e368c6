// The whole day by taps: a location of the map cleared, home by the map's button, a night
// in bed, a card put in storage, home left by the exit, and the next location entered.
#include "game/screens/CampaignFixture.h"

#include "engine/ui/Button.h"
#include "game/encounter/Board.h"
#include "game/home/HomeManager.h"
#include "game/inventory/Backpack.h"
#include "game/inventory/BackpackSlot.h"
#include "game/inventory/Storage.h"
#include "game/screens/Pin.h"

namespace talom::game::test {

using namespace engine;

class DayLoopTest : public CampaignFixture {
  protected:
    void Begin(int pin) {
        driver->Tap(PinPath(pin));
        driver->Advance(0.4f);
        driver->Tap("CanvasMap/PinInfo/Window/Begin");
        driver->Advance(2.2f);
    }
    void TapObject(GameObject* o) { driver->Tap(talom::test::Driver::CentreOf(o)); }
};

TEST_F(DayLoopTest, ClearGoHomeRestStoreLeaveAndEnterTheNextLocation) {
    SaveData record = NamedPlayer(1);
    record.deck = {"WM-01:4", "HL-01:1"};
    record.hp = 8;
    Build(record);
    InstallQuietMap();
    PlayToMap();
    ASSERT_TRUE(Active("CanvasMap"));

    Begin(0);
    ASSERT_TRUE(Active("CanvasInGame"));
    driver->Advance(1.0f);
    ClearAndLeave();
    ASSERT_TRUE(Active("CanvasMap"));
    ASSERT_TRUE(Save().allowRest);
    float supplies = Save().supplies;
    int day = Save().day;

    // Home by the map's button: no board, no cards drawn, home's background.
    driver->Tap("CanvasMap/Home");
    driver->Advance(2.2f);
    ASSERT_TRUE(Active("CanvasInGame"));
    EXPECT_TRUE(Active("CanvasInGame/HomeView"));
    EXPECT_FALSE(Active("CanvasInGame/Board"));
    EXPECT_EQ(TextOf("CanvasInGame/Header/AreaName"), "HOME");
    EXPECT_EQ(Find("CanvasInGame/Background")->GetComponent<Image>()->sprite, "bg/home");

    // A night in bed.
    driver->Tap("CanvasInGame/HomeView/BedButton");
    driver->Advance(0.4f);
    ASSERT_TRUE(Find("CanvasInGame/RestInfo/Window/Rest")->GetComponent<Button>()->interactable());
    driver->Tap("CanvasInGame/RestInfo/Window/Rest");
    driver->Advance(1.1f);
    EXPECT_TRUE(Active("CanvasInGame/DayPassed"));
    driver->Advance(8.5f);
    EXPECT_FALSE(Active("CanvasInGame/DayPassed"));
    EXPECT_EQ(Save().day, day + 1);
    EXPECT_FALSE(Save().allowRest);
    EXPECT_FLOAT_EQ(Save().supplies, supplies - 0.5f);
    EXPECT_EQ(Save().hp, 20);

    // A card from the backpack into the hand, and from the hand into storage.
    Backpack& pack = *scene.gameManager->backpack->GetComponent<Backpack>();
    int packed = pack.GetCardsCount();
    ASSERT_GT(packed, 0);
    driver->Tap("CanvasInGame/MenuBar/Backpack");
    driver->Advance(0.4f);
    TapObject(pack.Slot(0)->gameObject());
    driver->Advance(0.6f);
    driver->Tap("CanvasInGame/MenuBar/Backpack");
    driver->Advance(0.4f);
    driver->Tap("CanvasInGame/HomeView/StorageButton");
    driver->Advance(0.4f);
    GameObject* card = HandCards::Cards()[0]->gameObject();
    Vec2 grab = talom::test::Driver::CentreOf(card) + Vec2{0, 150};
    driver->Drag(grab, Find("CanvasInGame/StorageTarget")->transform().position(), 8);
    driver->Step(2);
    Storage& storage = *HomeManager::Instance->storage;
    ASSERT_EQ(storage.GetCardsCount(), 1);
    std::string stored = storage.GetCards()[0]->id;
    driver->Tap("CanvasInGame/Storage/Background/Close");
    driver->Advance(0.4f);

    // Leaving home writes the backpack and the storage together.
    driver->Tap("CanvasInGame/MenuBar/ExitSign");
    driver->Advance(2.2f);
    ASSERT_TRUE(Active("CanvasMap"));
    SaveData file = FileRecord();
    EXPECT_EQ(file.day, day + 1);
    EXPECT_FALSE(file.allowRest);
    ASSERT_EQ(file.storage.size(), 1u);
    EXPECT_EQ(file.storage[0].substr(0, stored.size() + 1), stored + ":");
    EXPECT_EQ(file.deck.size(), static_cast<std::size_t>(packed - 1));

    // Rested: the next location lets the player in.
    Begin(1);
    ASSERT_TRUE(Active("CanvasInGame"));
    EXPECT_TRUE(Active("CanvasInGame/Board"));
    EXPECT_FALSE(Active("CanvasInGame/HomeView"));
    ASSERT_TRUE(scene.board->levelData);
    EXPECT_EQ(scene.board->levelData->name, Database::Instance->maps[0]->pins[1].levelData->name);
    EXPECT_NE(Find("CanvasInGame/Background")->GetComponent<Image>()->sprite, "bg/home");
}

} // namespace talom::game::test
