// The exit sign and the ways out of a location: the next wave, the rewards, the warning.
#include "game/encounter/LocationFixture.h"

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "game/encounter/Exit.h"
#include "game/encounter/HandCards.h"
#include "game/inventory/Backpack.h"
#include "game/inventory/Trader.h"
#include "game/screens/Map.h"

namespace talom::game::test {

// Plays locations in the running scene and checks what pressing the exit sign does in each state
// of the board. A test starts a level, deals chosen cards, settles so that the sign is worked out
// again, then presses it. Settling has to come after dealing, because starting a level empties the
// board and the sign is refreshed at the end of settling. Time moves through the driver, so the
// waits between presses stand for panels closing, waves being dealt and the map coming in. Results
// are read from the live save while the location runs and from the save file once it has been
// left.
class ExitTest : public LocationFixture {
  protected:
    Exit& Sign() { return *d().Require("ExitSign")->GetComponent<Exit>(); }
    void Press() { d().Tap("ExitSign"); }
    // Reads the file on disk instead of the live save, so it shows what leaving really wrote. A
    // missing or unparsable file gives an empty object.
    engine::Json SavedFile() {
        auto text = engine::Files::ReadAllText(Persistence::SaveFile());
        return engine::JsonReader::Parse(text.value_or("{}")).value_or(engine::Json::object());
    }
    // Plays a one-wave location to its rewards panel.
    void ClearOneWaveLocation(const LevelPtr& level) {
        Start(level);
        // One face-up card leaves nothing face down, so the sign is clear after Settle and the
        // press ends the wave.
        Deal(0, Card("WM-01"), true);
        Settle();
        Press();
    }
    // The panel ignores a tap while it is settling, hence the 1.1 seconds before it. The 0.4
    // seconds after let it close, so that the sign can be pressed next.
    void DismissRewards() {
        d().Advance(1.1f);
        d().Tap("LevelClearInfo");
        d().Advance(0.4f);
    }
};

TEST_F(ExitTest, TheSignIsUnclearWhileACardIsFaceDownAndExplainsWhyWhenPressed) {
    Start(TestLevel(3));
    // The zombie is face up and alive, yet it does not hold the sign shut: flipping slot 4 alone
    // turns it clear below.
    Deal(0, Zombie("Z-01", 5, 1), true);
    Deal(4, Card("WM-01"), false);
    Settle();
    EXPECT_FALSE(Sign().allowExit);
    EXPECT_EQ(Sign().image->sprite, "exit/unclear");
    EXPECT_EQ(Sign().image->color, engine::Colour(1, 0.92f, 0.016f, 1));

    Press();
    EXPECT_TRUE(Showing("ExitInfo"));
    EXPECT_TRUE(GameManager::isBoardObstructed);
    TapSlot(4); // the panel covers the board: the tap closes the panel, nothing flips
    d().Advance(0.4f);
    EXPECT_FALSE(Showing("ExitInfo"));
    EXPECT_FALSE(GameManager::isBoardObstructed);
    EXPECT_FALSE(TheBoard().cardSlots[4]->GetCard()->IsFaceUp());

    // With the panel gone the same tap reaches the board. Settle is not called again, so the flip
    // itself has to refresh the sign.
    TapSlot(4);
    d().Advance(0.3f);
    EXPECT_TRUE(Sign().allowExit);
    EXPECT_EQ(Sign().image->sprite, "exit/clear");
    EXPECT_EQ(Sign().image->color, engine::Colour(0, 1, 0, 1));
}

TEST_F(ExitTest, PressingTheClearSignEndsTheWaveAndDealsTheNextHalfASecondLater) {
    LevelPtr level = TestLevel(3);
    Start(level);
    // Damage 3 against the 20 hp that Start gives by default leaves the 17 expected after the
    // press.
    Deal(0, Zombie("Z-01", 5, 3), true);
    Deal(1, Card("HL-01"), true);
    Settle();
    ASSERT_TRUE(Sign().allowExit);
    Press();
    EXPECT_EQ(TheStatus().hp, 17); // the zombies strike once more
    EXPECT_FALSE(Sign().allowExit);
    // The wave count moves on with the press, before any new card is dealt.
    EXPECT_EQ(TheBoard().levelData->GetCurrentWave(), 2);
    // A press during the wait only explains.
    Press();
    EXPECT_TRUE(Showing("ExitInfo"));
    d().Tap("ExitInfo");
    d().Advance(0.5f);
    EXPECT_GE(CardsOnBoard(), 3);
    // The zombie and the heal of wave 1 must be gone: either one left in a slot would fail the id
    // check.
    for (CardSlot* s : TheBoard().cardSlots) {
        if (s->GetCard()) {
            EXPECT_EQ(s->GetCard()->GetData()->id, "WM-01");
        }
    }
}

TEST_F(ExitTest, TheLastWaveShowsTheRewardsWithTheMoneyCreditedAndTheSuppliesOnLeaving) {
    Save().money = 100;
    Save().supplies = 1;
    Save().mapLevel = 1;
    ClearOneWaveLocation(TestLevel(1, "Warehouse", 1));
    EXPECT_TRUE(Showing("LevelClearInfo"));
    // The $50 is added as the panel appears, 100 + 50 = 150, while the 2 supplies wait for the
    // exit: 1 now, 3 in the file after leaving.
    EXPECT_EQ(Save().money, 150);
    EXPECT_EQ(TextOf("CanvasInGame/LevelClearInfo/Window/Reward"), "+$50 cash reward");
    EXPECT_EQ(TextOf("CanvasInGame/LevelClearInfo/Window/Supplies"), "+2");
    EXPECT_EQ(Save().supplies, 1); // not yet
    EXPECT_FALSE(Sign().allowExit);

    d().Tap("LevelClearInfo"); // too early: the panel is still settling
    EXPECT_TRUE(Showing("LevelClearInfo"));
    DismissRewards();
    EXPECT_FALSE(Showing("LevelClearInfo"));
    EXPECT_EQ(Sign().image->sprite, "exit/exit");
    EXPECT_TRUE(Sign().allowExit);

    Press();
    // Read before the clock is advanced to the map, so the save must already be written by the
    // press.
    engine::Json saved = SavedFile();
    EXPECT_EQ(saved["mapLevel"], 2);
    EXPECT_EQ(saved["money"], 150);
    EXPECT_FLOAT_EQ(saved["supplies"].get<float>(), 3);
    EXPECT_EQ(saved["allowRest"], true);
    EXPECT_EQ(saved["showMapTrader"], true);
    d().Advance(1.1f); // under the black screen the map replaces the location
    EXPECT_TRUE(Map::clearPrevious);
    EXPECT_FALSE(scene.inGame->activeSelf());
    EXPECT_TRUE(scene.map->activeSelf());
}

TEST_F(ExitTest, ALocationClearedBeforePaysHalfTheSuppliesAndKeepsTheMapLevel) {
    Save().mapLevel = 3;
    Save().supplies = 1;
    // Set to true first, so that the false at the end shows that leaving this location changed it.
    Map::clearPrevious = true;
    ClearOneWaveLocation(TestLevel(1, "Warehouse", 1));
    // Half of the 2 supplies paid on a first clearing, so the file ends at 1 + 1 = 2.
    EXPECT_EQ(TextOf("CanvasInGame/LevelClearInfo/Window/Supplies"), "+1");
    DismissRewards();
    Press();
    engine::Json saved = SavedFile();
    EXPECT_EQ(saved["mapLevel"], 3);
    EXPECT_FLOAT_EQ(saved["supplies"].get<float>(), 2);
    d().Advance(1.1f);
    EXPECT_FALSE(Map::clearPrevious);
}

TEST_F(ExitTest, LeavingTheTraderShowsNoRewardsEmptiesTheStockAndGoesStraightToTheMapWithoutARest) {
    int cleared = 0;
    // Replaces the stock-clearing hook with a counter, which shows that leaving calls it exactly
    // once.
    Trader::ClearStocks = [&cleared] { ++cleared; };
    Save().money = 100;
    ClearOneWaveLocation(TestLevel(1, "Trader", 1));
    d().Step(2);
    EXPECT_FALSE(Showing("LevelClearInfo"));
    EXPECT_EQ(Save().money, 100);
    EXPECT_EQ(cleared, 1);
    // Nothing is dismissed or pressed here: the press that ended the wave leads to the map by
    // itself.
    d().Advance(2.5f);
    EXPECT_TRUE(scene.map->activeInHierarchy());
    engine::Json saved = SavedFile();
    EXPECT_EQ(saved["allowRest"], false);
    EXPECT_EQ(saved["showMapTrader"], false);
}

TEST_F(ExitTest, AHandThatWillNotFitTheBackpackIsWarnedAbout) {
    ClearOneWaveLocation(TestLevel(1));
    // Three cards in hand and eight in the backpack: one more than its ten slots.
    Backpack* pack = Gm().backpack->GetComponent<Backpack>();
    pack->SetCards(CardList(8, Card("HL-04")));
    // Brings the hand to exactly three cards whatever it held before: this loop trims from the
    // back, the next one fills up, giving each card time to land.
    while (HandCards::Cards().size() > 3)
        HandCards::Discard(HandCards::Cards().back()->gameObject()->GetComponent<CardHand>());
    while (HandCards::Cards().size() < 3) {
        HandCards::AddToHand(Card("HL-01"), {540, 960});
        d().Advance(0.4f);
    }
    ASSERT_FALSE(Gm().HasEnoughBackpackSlotForHandCards());
    DismissRewards();
    Press();
    EXPECT_TRUE(Showing("ExitWarning"));
    EXPECT_TRUE(GameManager::isBoardObstructed);
    d().Advance(0.4f);
    // Cancelling keeps the location open and commits nothing, so the next press has to raise the
    // warning again.
    d().Tap("Cancel");
    d().Advance(0.4f);
    EXPECT_FALSE(Showing("ExitWarning"));
    EXPECT_TRUE(scene.inGame->activeSelf());

    Press();
    d().Advance(0.4f);
    d().Tap("Proceed");
    EXPECT_FALSE(Showing("ExitWarning"));
    engine::Json saved = SavedFile();
    EXPECT_EQ(saved["mapLevel"], 2);
    EXPECT_EQ(saved["deck"].size(), 10u); // the card that did not fit is lost
    d().Advance(1.1f);
    EXPECT_TRUE(scene.map->activeSelf());
}

} // namespace talom::game::test
