// What a player action costs: the flip and its counter-attack, the exhausted AV rule,
// the trader's free actions and the ranged settlement.
#include "game/encounter/LocationFixture.h"

namespace talom::game::test {

class SettlementTest : public LocationFixture {};

TEST_F(SettlementTest, AFlipCostsOneAvAndLetsTheFaceUpZombiesStrike) {
    Start(TestLevel(2), 20, 3);
    Deal(0, Zombie("Z-01", 5, 3), true);
    Deal(1, Zombie("Z-01", 5, 4), true);
    Deal(4, Card("WM-01"), false);
    Settle();
    TapSlot(4);
    EXPECT_EQ(TheStatus().av, 2);
    EXPECT_EQ(TheStatus().hp, 13);
    EXPECT_EQ(Save().hp, 13);
    EXPECT_EQ(Save().av, 2);
    // One red number for the whole loss, floated over the status.
    ASSERT_NE(Find("Status")->FindDeep("TextSlideOut"), nullptr);
    EXPECT_EQ(Find("Status")->FindDeep("TextSlideOut")->GetComponent<engine::Text>()->text, "-7");
}
} // namespace talom::game::test

namespace talom::game::test {

TEST_F(SettlementTest, WithAvExhaustedAnActionCostsOneHpAndAvStaysAtTheExhaustedMark) {
    Start(TestLevel(2), 20, 0);
    Deal(0, Zombie("Z-01", 5, 3), true);
    Deal(3, Card("WM-01"), false);
    Deal(5, Card("WM-01"), false);
    Settle();
    TapSlot(3);
    EXPECT_EQ(TheStatus().av, -1);
    EXPECT_EQ(TheStatus().hp, 16); // 1 for the missing AV, 3 from the zombie
    EXPECT_EQ(Find("Status")->FindDeep("TextSlideOut")->GetComponent<engine::Text>()->text, "-4");
    // The numbers show the exhausted AV as 0.
    EXPECT_NE(TheStatus().textValues->text.find("<color=#19A8DB>AV 0</color>"), std::string::npos);
    d().Advance(1);
    TapSlot(5);
    EXPECT_EQ(TheStatus().av, -1);
    EXPECT_EQ(TheStatus().hp, 12);
}

TEST_F(SettlementTest, AtTheTraderAFlipCostsNothing) {
    Start(TestLevel(1, "Trader"), 20, 5);
    Deal(2, Card("WM-01"), false);
    Settle();
    TapSlot(2);
    d().Advance(0.5f);
    EXPECT_EQ(TheStatus().av, 5);
    EXPECT_EQ(TheStatus().hp, 20);
    EXPECT_TRUE(TheBoard().cardSlots[2]->GetCard()->IsFaceUp());
}

TEST_F(SettlementTest, ARangedSettlementCostsNothingButTheVariantsAct) {
    Start(TestLevel(2), 20, -1);
    Deal(0, Zombie("Z-01", 5, 4), true);
    Deal(1, Zombie("Z-02", 5, 1), true); // the clown calls a zombie after every action
    Settle();
    int before = CardsOnBoard();
    Gm().CheckActionDamage(false, false);
    EXPECT_EQ(TheStatus().hp, 20);
    EXPECT_EQ(TheStatus().av, 0); // a change of 0 lifts the exhausted mark
    EXPECT_EQ(CardsOnBoard(), before + 1);
}

TEST_F(SettlementTest, TappingAFaceDownCardTwiceSettlesTwiceButFlipsOnce) {
    Start(TestLevel(2), 20, 10);
    Deal(4, Card("WM-01"), false);
    Settle();
    d().ClearPlayed();
    TapSlot(4);
    TapSlot(4);
    EXPECT_EQ(TheStatus().av, 8);
    EXPECT_EQ(d().PlayedCount("sfx/card_flip"), 1);
}

} // namespace talom::game::test
