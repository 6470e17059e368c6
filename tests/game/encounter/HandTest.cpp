// The hand: drawing at the start of a location, the fan's places and angles, the limit of
// seven, closing the fan after a discard, and the press gate while a card flies back.
#include "game/screens/InRunFixture.h"

#include "game/inventory/Backpack.h"

#include <cmath>

namespace talom::game::test {

class HandTest : public InRunFixture {
  protected:
    std::vector<float> RestingX() {
        std::vector<float> xs;
        for (CardHand* c : Hand())
            xs.push_back(c->position.x);
        return xs;
    }
    std::vector<float> RestingAngles() {
        std::vector<float> out;
        for (CardHand* c : Hand())
            out.push_back(c->rotation.z);
        return out;
    }
    void ExpectFan(const std::vector<float>& xs, const std::vector<float>& angles) {
        ASSERT_EQ(HandCount(), static_cast<int>(xs.size()));
        for (std::size_t i = 0; i < xs.size(); ++i) {
            CardHand* c = Hand()[i];
            EXPECT_FLOAT_EQ(c->position.x, xs[i]) << "card " << i;

            EXPECT_NEAR(c->transform().position().x, xs[i], 0.01f) << "card " << i;
            EXPECT_NEAR(c->transform().position().y, 0, 0.01f) << "card " << i;
            if (!angles.empty()) { // only fans of more than one card lean
                EXPECT_FLOAT_EQ(c->rotation.z, angles[i]) << "card " << i;
                EXPECT_NEAR(c->transform().localRotation, angles[i], 0.01f) << "card " << i;
            }
        }
    }
};

TEST_F(HandTest, FourCardsAreDrawnOneAfterAnotherEachAfterThePreviousLanded) {
    Start(TestLevel(2), {"WM-01:4", "WM-02:5", "HL-01:1", "HL-02:1", "WR-01:6"});
    // Count the hand frame by frame: it never grows by two at once, and a new card only
    // joins once the previous one has stopped moving.
    int last = HandCount();
    int landedFrames = 0;
    for (int frame = 0; frame < 240; ++frame) {
        d().Step();
        int now = HandCount();
        ASSERT_LE(now - last, 1) << "frame " << frame;
        if (now > last && last > 0) {
            EXPECT_GE(landedFrames, 1) << "a card joined before the previous one landed";
        }
        landedFrames = HandCards::allowDraw ? landedFrames + 1 : 0;
        last = now;
    }
    EXPECT_EQ(HandCount(), 4);
    EXPECT_EQ(Gm().GetBackpackCardsCount(), 1);
    EXPECT_EQ(d().PlayedCount("sfx/card_draw"), 4);
}

TEST_F(HandTest, NothingIsDrawnAtTheTraderOrAtHome) {
    Start(TestLevel(1, "Trader"), {"WM-01:4", "WM-02:5", "HL-01:1", "HL-02:1"});
    Settle();
    EXPECT_EQ(HandCount(), 0);
    EXPECT_EQ(Gm().GetBackpackCardsCount(), 4);
    AddToHand("WM-03"); // bought at the trader

    Gm().ShowCanvasInGame(false, false);
    d().Step();
    EXPECT_TRUE(HandCards::Cards().empty()); // a hidden hand hands out no views
    EXPECT_FALSE(HandCards::allowDraw);
    Gm().ShowCanvasInGame(true, true);
    Settle();
    EXPECT_EQ(HandCount(), 0);
    EXPECT_EQ(TextOf("AreaName"), "HOME");
    EXPECT_EQ(TextOf("AreaWave"), "N/A");
}

TEST_F(HandTest, AnEmptyBackpackDrawsNothing) {
    Start(TestLevel(2), {});
    Settle();
    EXPECT_EQ(HandCount(), 0);
    EXPECT_TRUE(HandCards::allowDraw);
}

TEST_F(HandTest, TheFanCentresOnTheHandAreaAndSevenCardsLeanFromTwentyToMinusTwenty) {
    Start(TestLevel(2), {});
    Settle();
    AddToHand("WM-01");
    ExpectFan({540}, {});
    AddToHand("WM-02");
    ExpectFan({480, 600}, {});
    AddToHand("WM-03");
    ExpectFan({420, 540, 660}, {});
    for (const char* id : {"HL-01", "HL-02", "HL-03", "HL-04"})
        AddToHand(id);
    ExpectFan({180, 300, 420, 540, 660, 780, 900}, {20, 13, 7, 0, -7, -13, -20});
    EXPECT_TRUE(HandCards::IsHandMax());
}

TEST_F(HandTest, AnEighthCardIsRefusedAndTheHandIsUnchanged) {
    Start(TestLevel(2), {});
    Settle();
    for (const char* id : {"WM-01", "WM-02", "WM-03", "HL-01", "HL-02", "HL-03", "HL-04"})
        AddToHand(id);
    std::vector<CardHand*> before = Hand();
    EXPECT_FALSE(HandCards::AddToHand(Card("HL-05"), {540, 960}));
    d().Advance(0.5f);
    EXPECT_EQ(Hand(), before);
    ExpectFan({180, 300, 420, 540, 660, 780, 900}, {20, 13, 7, 0, -7, -13, -20});
    // The refusal the callers show.
    HandCards::Shake();
    d().Step();
    EXPECT_EQ(SlidingTexts(d().Require("HandCards")), std::vector<std::string>{"Hands Full!"});
    EXPECT_EQ(d().PlayedCount("sfx/ui_invalid"), 1);
}

TEST_F(HandTest, DiscardingTheMiddleOfFiveClosesTheGapAndReFansForFour) {
    Start(TestLevel(2), {});
    Settle();
    for (const char* id : {"WM-01", "WM-02", "WM-03", "HL-01", "HL-02"})
        AddToHand(id);
    ExpectFan({300, 420, 540, 660, 780}, {});
    std::vector<CardHand*> before = Hand();
    HandCards::Discard(before[2]);
    d().Advance(0.5f);
    ASSERT_EQ(HandCount(), 4);
    EXPECT_EQ(Hand()[1], before[1]);
    EXPECT_EQ(Hand()[2], before[3]);
    // 20 * 4 / 7 degrees at the edges, a third of that inside, rounded.
    ExpectFan({360, 480, 600, 720}, {11, 4, -4, -11});
    // A card that is not in the hand, and none at all, change nothing.
    engine::GameObject* stray = engine::GameObject::Instantiate(Gm().cardTemplate, d().root());
    HandCards::Discard(nullptr);
    HandCards::Discard(stray->GetComponent<CardHand>());
    d().Step();
    EXPECT_EQ(HandCount(), 4);
}

TEST_F(HandTest, AHeldCardFollowsThePointerAndDrawsAboveTheOthersUntilReleased) {
    Start(TestLevel(2), {});
    Settle();
    for (const char* id : {"WM-01", "WM-02", "WM-03"})
        AddToHand(id);
    CardHand* held = Hand()[0];
    d().PointerDown(GrabPoint(0));
    EXPECT_EQ(HandCards::cardDragging.get(), held);
    EXPECT_TRUE(held->canvas->overrideSorting);
    d().Advance(0.1f);
    EXPECT_FLOAT_EQ(held->transform().localScale.x, CardHand::HELD_SCALE);
    EXPECT_FALSE(held->canvas->receivesRaycasts);
    EXPECT_FLOAT_EQ(held->transform().localRotation, 0);
    d().PointerMove(engine::Vec2(700, 300));
    // Over the hand, the same frame the pointer moved, the card is under it.
    EXPECT_EQ(held->transform().position(), engine::Vec2(700, 300));
    // Over the board it rides beside the finger, towards the middle, clear of the card
    // under the finger (a slot is 280 wide; the held card 308).
    d().PointerMove(engine::Vec2(710, 1300));
    d().Step(30);
    engine::Vec2 at = held->transform().position();
    EXPECT_NEAR(at.x, 710 - CardHand::AIM_SIDE, 1);
    EXPECT_NEAR(at.y, 1300 + CardHand::AIM_UP, 1);
    EXPECT_GE(std::abs(at.x - 710), 140 + 154);
    d().PointerMove(engine::Vec2(300, 1300));
    d().Step(30);
    EXPECT_NEAR(held->transform().position().x, 300 + CardHand::AIM_SIDE, 1);
    d().PointerUp();
    // Released over nothing: it is let go at the end of the frame and flies home.
    EXPECT_EQ(HandCards::cardDragging.get(), nullptr);
    EXPECT_FALSE(held->canvas->overrideSorting);
    EXPECT_FALSE(HandCards::allowDraw);
    d().Advance(0.25f);
    EXPECT_GT(held->transform().position().y, 10);
    d().Advance(0.35f);
    EXPECT_TRUE(HandCards::allowDraw);
    EXPECT_FLOAT_EQ(held->transform().localScale.x, CardHand::REST_SCALE);
    EXPECT_EQ(HandCount(), 3);
    ExpectFan({420, 540, 660}, {9, 0, -9});
}

TEST_F(HandTest, ClearingTheHandFadesEveryCardOutAndStartsTheFanAfresh) {
    Start(TestLevel(2), {});
    Settle();
    for (const char* id : {"WM-01", "WM-02", "WM-03"})
        AddToHand(id);
    HandCards::Clear();
    EXPECT_EQ(HandCount(), 0);
    d().Advance(0.6f);
    EXPECT_EQ(d().Require("CardsArea")->childCount(), 0);
    AddToHand("HL-01");
    ExpectFan({540}, {});
}

TEST_F(HandTest, APressWhileACardFliesBackIsIgnored) {
    Start(TestLevel(2), {});
    Settle();
    for (const char* id : {"WM-01", "WM-02", "WM-03"})
        AddToHand(id);
    d().Drag(GrabPoint(2), engine::Vec2(540, 1500), 4);
    ASSERT_FALSE(HandCards::allowDraw);
    CardHand* other = Hand()[0];
    engine::Vec2 grab = GrabPoint(0);
    d().PointerDown(grab);
    d().PointerMove(engine::Vec2(300, 1200));
    EXPECT_EQ(HandCards::cardDragging.get(), nullptr);
    EXPECT_FALSE(other->isDragging);
    EXPECT_NE(other->transform().position(), engine::Vec2(300, 1200));
    d().PointerUp();
    d().Advance(0.6f);
    ExpectFan({420, 540, 660}, {9, 0, -9});
}

TEST_F(HandTest, AMeleeWeaponNeverUsedShowsItsFullDurabilityAndTheCopyKeepsTheCount) {
    Start(TestLevel(2), {});
    Settle();
    auto fresh = std::static_pointer_cast<SOWeaponMelee>(Card("WM-02")->Clone()); // damage 2, durability 5
    fresh->currentDurability = 0;
    ASSERT_TRUE(HandCards::AddToHand(fresh, {540, 960}));
    d().Advance(0.5f);
    CardHand* card = Hand()[0];
    EXPECT_EQ(card->Value(), 2);
    EXPECT_EQ(card->UsageCount(), 5);
    auto copy = std::static_pointer_cast<SOWeaponMelee>(card->data);
    EXPECT_NE(copy, fresh); // the hand holds its own copy
    EXPECT_EQ(copy->currentDurability, 5);
    card->SetUsageCount(4);
    EXPECT_EQ(copy->currentDurability, 4);
    EXPECT_EQ(fresh->currentDurability, 0);
    EXPECT_EQ(std::static_pointer_cast<SOWeaponMelee>(Card("WM-02"))->currentDurability, 5);
}

// The card view's layers are found by name: a toolbox wears its "OPENS LOCKS" marker, in the
// hand and face up on the board, and never the container's search badge beside it.
TEST_F(HandTest, AToolboxWearsItsOwnMarkerNotTheContainerBadge) {
    Start(TestLevel(2), {});
    Settle();
    AddToHand("TOOL-01");
    CardBoard* onBoard = Deal(4, Card("TOOL-01"), true);
    Settle();
    ASSERT_EQ(HandCount(), 1);
    struct Case {
        const char* where;
        engine::GameObject* view;
    };
    for (const Case& c : {Case{"hand", Hand()[0]->gameObject()}, Case{"board", onBoard->gameObject()}}) {
        engine::GameObject* marker = c.view->Find("ToolInfo");
        engine::GameObject* badge = c.view->Find("SearchInfo");
        ASSERT_TRUE(marker && badge) << c.where;
        EXPECT_TRUE(marker->activeSelf()) << c.where;
        EXPECT_FALSE(badge->activeSelf()) << c.where;
    }
    // A weapon in the hand wears neither.
    AddToHand("WM-01");
    engine::GameObject* weapon = Hand().back()->gameObject();
    EXPECT_FALSE(weapon->Find("ToolInfo")->activeSelf());
    EXPECT_FALSE(weapon->Find("SearchInfo")->activeSelf());
}

} // namespace talom::game::test
