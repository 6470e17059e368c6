// Death: the tally of the run, then the restart on a fresh record that keeps who the
// player is and how far the map got.
#include "game/encounter/LocationFixture.h"

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "game/narrative/CanvasDialogue.h"
#include "game/screens/Map.h"

namespace talom::game::test {

class DeathTest : public LocationFixture {};

TEST_F(DeathTest, ThePanelShowsTheTallyAndATapRestartsOnAFreshRecord) {
    Save().id = "player-key";
    Save().name = "Ruth";
    Save().day = 9;
    Save().zombiesKilled = 23;
    Save().mapLevel = 4;
    Save().money = 480;
    Save().deck = {"WM-01:1"};
    Start(TestLevel(3), 3, 10);
    Deal(0, Zombie("Z-01", 5, 5), true);
    Deal(4, Card("WM-01"), false);
    Settle();
    TapSlot(4);
    EXPECT_EQ(TheStatus().hp, 0);
    ASSERT_TRUE(Showing("DeathPanel"));
    EXPECT_EQ(TextOf("CanvasInGame/DeathPanel/Window/Days"), "Days Survived: 9");
    EXPECT_EQ(TextOf("CanvasInGame/DeathPanel/Window/Zombies"), "Zombies Killed: 23");
    EXPECT_EQ(TextOf("CanvasInGame/DeathPanel/Window/MapName"), "Map: Ashgrove County");
    EXPECT_EQ(TextOf("CanvasInGame/DeathPanel/Window/LevelName"), "Location: Ashgrove Elementary");

    d().Tap("DeathPanel"); // not yet: the panel is still arriving
    d().Advance(0.5f);
    EXPECT_FALSE(Showing("CanvasFader"));
    d().Advance(1.0f);
    EXPECT_TRUE(Showing("DeathPanel"));
    d().Tap("DeathPanel");
    d().Tap("DeathPanel"); // a second tap does not restart twice
    d().Advance(1.2f);     // black: the record has been replaced
    auto saved =
        engine::JsonReader::Parse(engine::Files::ReadAllText(Persistence::SaveFile()).value_or("{}"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)["id"], "player-key");
    EXPECT_EQ((*saved)["name"], "Ruth");
    EXPECT_EQ((*saved)["mapLevel"], 4);
    EXPECT_EQ((*saved)["mapIdx"], 0);
    EXPECT_EQ((*saved)["isTutorialDone"], true);
    EXPECT_EQ((*saved)["hp"], 20);
    EXPECT_EQ((*saved)["day"], 1);
    EXPECT_EQ((*saved)["zombiesKilled"], 0);
    EXPECT_EQ((*saved)["money"], 100);
    EXPECT_EQ(Save().name, "Ruth");
    EXPECT_EQ(Save().zombiesKilled, 0);
    d().Advance(1.1f);
    EXPECT_FALSE(scene.inGame->activeSelf());
    EXPECT_TRUE(scene.map->activeSelf());
    // The map greets the new run with the death's dialogue.
    ASSERT_TRUE(Showing("CanvasDialogue"));
    EXPECT_EQ(TextOf("CanvasDialogue/Window/Line"), Database::Instance->GetDialogue("D-05")->dialogues.at(0));
}

} // namespace talom::game::test
