// The whole day by the driver: clear a location, go home, rest, leave home, enter the next
// location.
#include "game/home/HomeFixture.h"

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "game/encounter/Exit.h"
#include "game/inventory/Backpack.h"

namespace talom::game::test {

class DayLoopTest : public HomeFixture {
protected:
    engine::Json SavedFile() {
        auto text = engine::Files::ReadAllText(Persistence::SaveFile());
        return engine::JsonReader::Parse(text.value_or("{}")).value_or(engine::Json::object());
    }
    // The map's home button: home behind the fader.
    void GoHomeFromTheMap() {
        Gm().FadeOutIn(
            []() -> engine::Routine {
                co_await engine::NextFrame{};
                GameManager::Instance->ShowCanvasInGame(true, true);
                GameManager::Instance->ShowCanvasMap(false);
            },
            0);
        d().Advance(2.2f);
        Settle();
    }
};

TEST_F(DayLoopTest, ClearGoHomeRestLeaveAndEnterTheNextLocation) {
    Save().supplies = 1;
    Save().hp = 60;
    Save().mapLevel = 1;
    Start(TestLevel(1), {"WM-01:4", "HL-01:1"}, 8);
    Settle();
    d().Tap("ExitSign"); // the last wave: the rewards
    d().Advance(1.1f);
    d().Tap("LevelClearInfo");
    d().Advance(0.4f);
    d().Tap("ExitSign"); // leave for the map
    d().Advance(2.2f);
    ASSERT_TRUE(scene.map->activeSelf());
    ASSERT_TRUE(Save().allowRest);
    EXPECT_FLOAT_EQ(Save().supplies, 3);

    GoHomeFromTheMap();
    ASSERT_TRUE(scene.inGame->activeSelf());
    EXPECT_TRUE(Showing("Home"));
    EXPECT_FALSE(Showing("Board"));
    EXPECT_EQ(HandCount(), 0); // home draws nothing

    EXPECT_TRUE(RestAtBed());
    SleepThroughTheNight();
    EXPECT_EQ(Save().day, 2);
    EXPECT_FALSE(Save().allowRest);
    EXPECT_FLOAT_EQ(Save().supplies, 2.5f);
    EXPECT_EQ(Save().hp, 20); // healed by 20, up to the most

    // Take a card from the backpack and store it, then leave home: the backpack and the
    // storage are saved together.
    TapMenu("Backpack");
    d().Advance(0.4f);
    Backpack& pack = *Gm().backpack->GetComponent<Backpack>();
    ASSERT_EQ(pack.GetCardsCount(), 2);
    TapObject(pack.Slot(0)->gameObject());
    d().Advance(0.6f);
    ASSERT_EQ(HandCount(), 1);
    TapMenu("Backpack");
    d().Advance(0.4f);
    Tap("StorageButton");
    d().Advance(0.4f);
    DragHandCard(0, d().Require("StorageTarget")->transform().position());
    d().Step(2);
    ASSERT_EQ(TheStorage().GetCardsCount(), 1);
    std::string stored = TheStorage().GetCards()[0]->id;
    TapObject(Under("Storage", "Background/Close"));
    d().Advance(0.4f);
    d().Tap("ExitSign");
    d().Advance(2.2f);
    ASSERT_TRUE(scene.map->activeSelf());
    engine::Json saved = SavedFile();
    EXPECT_EQ(saved["day"], 2);
    EXPECT_EQ(saved["allowRest"], false);
    ASSERT_EQ(saved["storage"].size(), 1u);
    EXPECT_EQ(saved["storage"][0].get<std::string>().substr(0, stored.size()), stored);
    ASSERT_EQ(saved["deck"].size(), 1u);
    EXPECT_NE(saved["deck"][0].get<std::string>().substr(0, stored.size()), stored);

    // The next location: rested, so nothing stands in the way; home's background is gone.
    SceneBuilder::StartLocation(scene, TestLevel(2, "Gas Station"));
    d().Step(3);
    EXPECT_TRUE(Showing("Board"));
    EXPECT_FALSE(Showing("Home"));
    EXPECT_EQ(TextOf("AreaName"), "Gas Station");
    EXPECT_NE(d().Require("Background")->GetComponent<engine::Image>()->sprite, "bg/home");
}

} // namespace talom::game::test
