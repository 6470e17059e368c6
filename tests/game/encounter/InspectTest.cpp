// Reading a card before committing it: a press held still on a hand, board or trader card
// opens its popup with its numbers in words, and plays nothing.
#include "game/screens/InRunFixture.h"

#include "engine/core/Time.h"
#include "game/data/SOTrader.h"
#include "game/encounter/TargetSlot.h"
#include "game/presentation/CanvasInfo.h"

namespace talom::game::test {

class InspectTest : public InRunFixture {
  protected:
    bool PopupShown() { return d().IsShown("CardInfo"); }
    std::string PopupText() { return d().TextOf("CardDesc"); }
    // Holds the pointer still at a point for `seconds`, then lets go there.
    void Hold(engine::Vec2 at, float seconds) {
        d().PointerDown(at);
        d().Advance(seconds);
        d().PointerUp(at);
    }
    void ClosePopup() {
        d().Tap("CardInfo");
        d().Step(2);
    }
};

TEST_F(InspectTest, HoldingAHandCardShowsItsNumbersInWordsAndPlaysNothing) {
    Start(TestLevel(2), {}, 20, 10);
    CardBoard* zombie = Deal(0, Zombie("Z-01", 5, 3), true);
    Settle();
    AddToHand("WM-01"); // damage 2, four uses
    AddToHand("HL-01");
    d().Advance(0.6f);
    Hold(GrabPoint(0), 0.6f);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(d().TextOf("CardName"), Card("WM-01")->name);
    // A card that can be held wears its name on its spine, as in the fan.
    EXPECT_TRUE(d().Require("CardSpine")->activeInHierarchy());
    EXPECT_EQ(d().TextOf("CardSpine"), Card("WM-01")->name);
    EXPECT_FALSE(d().Require("CardName")->activeInHierarchy());
    EXPECT_NE(PopupText().find("Damage: 2"), std::string::npos) << PopupText();
    EXPECT_NE(PopupText().find("Durability: (4/4)"), std::string::npos) << PopupText();
    EXPECT_EQ(d().TextOf("CardPlateLeftCaption"), "DAMAGE");
    EXPECT_EQ(d().TextOf("CardPlateRightCaption"), "USES LEFT");
    // Nothing was played: the card is back in the hand, unworn, and the board is untouched.
    d().Advance(0.6f);
    EXPECT_EQ(HandCount(), 2);
    EXPECT_EQ(Hand()[0]->UsageCount(), 4);
    EXPECT_FALSE(Hand()[0]->isSelected);
    EXPECT_EQ(zombie->HP(), 5);
    EXPECT_EQ(TheStatus().av, 10);

    // The popup closes on a tap; a heal held over its fan place reads as a heal and the use
    // area it opened on the press is closed again.
    ClosePopup();
    EXPECT_FALSE(PopupShown());
    Hold(GrabPoint(1), 0.6f);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(d().TextOf("CardPlateLeftCaption"), "HEALS HP");
    EXPECT_FALSE(Gm().useCardTargeter->activeSelf());
    EXPECT_FALSE(GameManager::isBoardObstructed);
    ClosePopup();
    EXPECT_EQ(HandCount(), 2);
    EXPECT_EQ(TheStatus().hp, 20);
}

TEST_F(InspectTest, AShortPressOrADragIsNoInspection) {
    Start(TestLevel(2), {}, 20, 10);
    CardBoard* zombie = Deal(0, Zombie("Z-01", 5, 3), true);
    Settle();
    AddToHand("WM-01");
    // A tap lifts the card (tap to target), a drag plays it: neither opens the popup.
    d().Tap(GrabPoint(0));
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(Hand()[0]->isLifted);
    d().Tap(engine::Vec2(1000, 1200)); // put it back
    d().Advance(0.6f);
    // A slow drag that stops on the zombie for a while still hits it.
    d().PointerDown(GrabPoint(0));
    d().PointerMove(SlotCentre(0));
    d().Advance(0.6f);
    d().PointerUp();
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(zombie->HP(), 3);
}

// The hold is the player's time: at twice the animation speed, a press of a fifth of a second
// still only lifts the card, and a press of half a second opens the popup.
TEST_F(InspectTest, TheHoldIsTimedInRealSecondsAtAnyAnimationSpeed) {
    Start(TestLevel(2), {}, 20, 10);
    Deal(0, Zombie("Z-01", 5, 3), true);
    Settle();
    AddToHand("WM-01");
    d().Advance(0.6f);
    engine::Time::timeScale = 2;
    Hold(GrabPoint(0), 0.25f);
    EXPECT_FALSE(PopupShown());
    d().Tap(engine::Vec2(1000, 1200)); // put the lifted card back
    d().Advance(0.6f);
    Hold(GrabPoint(0), 0.5f);
    EXPECT_TRUE(PopupShown());
    engine::Time::timeScale = 1;
}

TEST_F(InspectTest, HoldingABoardZombieShowsItsRolledNumbersAndTapsNothing) {
    Start(TestLevel(2), {}, 20, 10);
    Deal(0, Zombie("Z-01", 7, 4), true);
    CardBoard* hidden = Deal(1, Card("WM-01"), false);
    Settle();
    Hold(SlotCentre(0), 0.6f);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(d().TextOf("CardPlateLeft"), "7");
    EXPECT_EQ(d().TextOf("CardPlateRight"), "4");
    EXPECT_EQ(d().TextOf("CardPlateLeftCaption"), "HIT POINTS");
    // A zombie keeps its name at its foot, and no spine.
    EXPECT_TRUE(d().Require("CardName")->activeInHierarchy());
    EXPECT_FALSE(d().Require("CardSpine")->activeInHierarchy());
    EXPECT_NE(PopupText().find("Hit points: 7\nDamage: 4"), std::string::npos) << PopupText();
    ClosePopup();
    // A face-down card keeps its secret: held, it opens nothing, and the release flips it
    // as a tap does (one action: one AV).
    Hold(SlotCentre(1), 0.6f);
    EXPECT_FALSE(PopupShown());
    d().Advance(0.5f);
    EXPECT_TRUE(hidden->IsFaceUp());
    EXPECT_EQ(TheStatus().av, 9);
    // Held on the looted weapon now face up: the popup, not the loot.
    Hold(SlotCentre(1), 0.6f);
    EXPECT_TRUE(PopupShown());
    ClosePopup();
    EXPECT_EQ(HandCount(), 0);
    EXPECT_NE(TheBoard().cardSlots[1]->GetCard(), nullptr);
}

} // namespace talom::game::test
