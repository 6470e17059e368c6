// What a released card does on each target, by real drags: the costs and strikes of the
// rules table, the use area, discard mode, the sell area and the backpack.
#include "game/screens/InRunFixture.h"

#include "engine/platform/Log.h"
#include "game/data/SOSearchable.h"
#include "game/data/SOWeaponRange.h"
#include "game/encounter/TargetSlot.h"
#include "game/inventory/Backpack.h"
#include "game/inventory/MoneyPanel.h"
#include "game/inventory/Trader.h"

namespace talom::game::test {

class TargetTest : public InRunFixture {
  protected:
    // The use, discard and sell areas all open over the middle of the board.
    static constexpr engine::Vec2 AREA{540, 1070};

    CardBoard* SlotCard(int i) { return TheBoard().cardSlots[static_cast<std::size_t>(i)]->GetCard(); }
    std::shared_ptr<SOSearchable> Container(bool locked) {
        auto c = std::static_pointer_cast<SOSearchable>(Card("S-01")->Clone());
        c->isLockable = locked;
        c->lockChance = locked ? 100 : 0;
        return c;
    }
};

TEST_F(TargetTest, AMeleeHitCostsOneAvLetsEveryFaceUpZombieStrikeAndWearsTheWeapon) {
    Start(TestLevel(2), {}, 20, 10);
    CardBoard* target = Deal(0, Zombie("Z-01", 5, 3), true);
    Deal(1, Zombie("Z-01", 9, 2), true);
    Settle();
    AddToHand("WM-01"); // damage 2, four uses
    int killed = Save().zombiesKilled;
    DragToSlot(0, 0);
    EXPECT_EQ(target->HP(), 3);
    EXPECT_EQ(Hand()[0]->UsageCount(), 3);
    EXPECT_EQ(std::static_pointer_cast<SOWeaponMelee>(Hand()[0]->data)->currentDurability, 3);
    EXPECT_EQ(TheStatus().av, 9);
    EXPECT_EQ(TheStatus().hp, 15);
    EXPECT_EQ(Save().zombiesKilled, killed);
    EXPECT_EQ(d().PlayedCount("sfx/zombie_hit_1") + d().PlayedCount("sfx/zombie_hit_2"), 1);

    // The last use: the zombie still stands, the player pays and is struck, the weapon goes.
    d().Advance(0.6f);
    Hand()[0]->SetUsageCount(1);
    DragToSlot(0, 0);
    EXPECT_EQ(target->HP(), 1);
    EXPECT_EQ(TheStatus().av, 8);
    EXPECT_EQ(TheStatus().hp, 10);
    EXPECT_EQ(HandCount(), 0);
}

TEST_F(TargetTest, AMeleeKillEmptiesTheSlotCountsTheKillAndStillCostsAv) {
    Start(TestLevel(2), {}, 20, 10);
    Deal(4, Zombie("Z-01", 2, 5), true);
    Settle();
    AddToHand("WM-01");
    int killed = Save().zombiesKilled;
    DragToSlot(0, 4);
    EXPECT_EQ(SlotCard(4), nullptr);
    EXPECT_EQ(Save().zombiesKilled, killed + 1);
    EXPECT_EQ(TheStatus().av, 9);
    EXPECT_EQ(TheStatus().hp, 20); // the only zombie is dead and does not strike
    d().Advance(0.6f);
    EXPECT_EQ(d().Require("Board")->FindDeep("Card"), nullptr);
}

TEST_F(TargetTest, ASlotThatWasHiddenWhileMarkedDoesNotTakeALaterRelease) {
    Start(TestLevel(2), {}, 20, 10);
    CardBoard* zombie = Deal(0, Zombie("Z-01", 5, 3), true);
    Settle();
    AddToHand("WM-01");
    d().PointerDown(GrabPoint(0));
    d().PointerMove(SlotCentre(0));
    d().Step();
    ASSERT_TRUE(d().Require("Target0")->GetComponent<TargetSlot>()->isTargeted);
    Gm().boardCardTargeter->SetActive(false);  // a panel covers the board
    d().PointerMove(engine::Vec2(1050, 1050)); // off every slot
    Gm().boardCardTargeter->SetActive(true);
    d().Step();
    d().PointerUp();
    EXPECT_EQ(zombie->HP(), 5);
    EXPECT_EQ(TheStatus().av, 10);
    EXPECT_EQ(Hand()[0]->UsageCount(), 4);
}

TEST_F(TargetTest, ARangedShotCostsNothingDrawsNoStrikeAndBouncesOffArmour) {
    Start(TestLevel(2), {}, 20, 10);
    CardBoard* walker = Deal(0, Zombie("Z-01", 5, 3), true);
    CardBoard* armoured = Deal(2, Zombie("Z-05", 6, 3), true);
    Settle();
    AddToHand("WR-01"); // damage 3, six rounds
    DragToSlot(0, 0);
    EXPECT_EQ(walker->HP(), 2);
    EXPECT_EQ(Hand()[0]->UsageCount(), 5);
    EXPECT_EQ(std::static_pointer_cast<SOWeaponRange>(Hand()[0]->data)->currentAmmo, 5);
    EXPECT_EQ(TheStatus().av, 10);
    EXPECT_EQ(TheStatus().hp, 20);
    d().Advance(0.6f);
    DragToSlot(0, 2);
    EXPECT_EQ(armoured->HP(), 6);
    EXPECT_EQ(Hand()[0]->UsageCount(), 4); // the shot is spent all the same
    EXPECT_EQ(TheStatus().av, 10);
    EXPECT_EQ(TheStatus().hp, 20);
}

TEST_F(TargetTest, AToolboxOpensALockedContainerAndIsSpentButOtherwiseStays) {
    Start(TestLevel(2), {}, 20, 10);
    auto locked = Container(true);
    Deal(3, locked, true);
    Deal(5, Container(false), true);
    CardBoard* zombie = Deal(7, Zombie("Z-01", 5, 3), true);
    Settle();
    auto onBoard = std::static_pointer_cast<SOSearchable>(SlotCard(3)->GetData());
    ASSERT_TRUE(onBoard->IsLocked());

    AddToHand("TOOL-01");
    DragToSlot(0, 5); // not locked: nothing happens
    EXPECT_EQ(HandCount(), 1);
    d().Advance(0.6f);
    DragToSlot(0, 7); // on a zombie: no damage, no cost, no strike, and it is not used up
    EXPECT_EQ(HandCount(), 1);
    EXPECT_EQ(zombie->HP(), 5);
    EXPECT_EQ(TheStatus().av, 10);
    EXPECT_EQ(TheStatus().hp, 20);
    d().Advance(0.6f);
    DragToSlot(0, 3);
    EXPECT_FALSE(onBoard->IsLocked());
    EXPECT_EQ(onBoard->spawnChanceBooster, 100);
    EXPECT_EQ(HandCount(), 0);
    EXPECT_EQ(d().PlayedCount("sfx/card_unlocked"), 1);
    EXPECT_EQ(TheStatus().av, 10);
    EXPECT_EQ(TheStatus().hp, 20);
}

TEST_F(TargetTest, HealsAndSyringesWorkOnTheUseAreaAndShowWhatTheyReallyGave) {
    Start(TestLevel(2), {}, 18, 5);
    Deal(0, Zombie("Z-01", 5, 3), true);
    Settle();
    AddToHand("HL-02");  // heals 5
    AddToHand("SYR-01"); // 10 AV
    d().PointerDown(GrabPoint(0));
    d().PointerMove(engine::Vec2(540, 700));
    // Holding a usable card opens the use area and takes the board targets away.
    EXPECT_TRUE(Showing("UseCardPanel"));
    EXPECT_TRUE(Showing("UseCardPanelTarget"));
    EXPECT_FALSE(Showing("BoardTargets"));
    EXPECT_TRUE(GameManager::isBoardObstructed);
    d().PointerMove(AREA);
    d().Step();
    EXPECT_TRUE(Under("UseCardPanel", "Highlight")->activeSelf());
    d().PointerUp();
    EXPECT_EQ(TheStatus().hp, 20);
    // A heal of 5 at 18 of 20 HP gives 2, and says so.
    EXPECT_EQ(SlidingTexts(d().Require("Status")), std::vector<std::string>{"+2"});
    EXPECT_EQ(HandCount(), 1);
    EXPECT_FALSE(GameManager::isBoardObstructed);
    EXPECT_TRUE(Showing("BoardTargets"));
    d().Advance(0.6f);
    EXPECT_FALSE(Showing("UseCardPanel"));

    DragHandCard(0, AREA);
    EXPECT_EQ(TheStatus().av, 15);
    EXPECT_EQ(SlidingTexts(d().Require("Status")).back(), "+10");
    EXPECT_EQ(TheStatus().hp, 20); // no strike for using a card
    EXPECT_EQ(HandCount(), 0);
}

TEST_F(TargetTest, AUsableCardLetGoOutsideTheUseAreaStaysAndTheAreaCloses) {
    Start(TestLevel(2), {}, 10, 5);
    Settle();
    AddToHand("HL-02");
    DragHandCard(0, engine::Vec2(540, 500));
    EXPECT_EQ(HandCount(), 1);
    EXPECT_EQ(TheStatus().hp, 10);
    EXPECT_FALSE(GameManager::isBoardObstructed);
    d().Advance(0.6f);
    EXPECT_FALSE(Showing("UseCardPanel"));
}

TEST_F(TargetTest, DiscardModeThrowsAwayTheCardDroppedOnItAndCostsNothing) {
    Start(TestLevel(2), {}, 20, 5);
    Deal(0, Zombie("Z-01", 5, 3), true);
    Settle();
    AddToHand("WM-01");
    AddToHand("WM-02");
    TapMenu("Discard");
    d().Step();
    EXPECT_TRUE(Showing("DiscardPanel"));
    EXPECT_FALSE(Showing("BoardTargets"));
    DragHandCard(0, AREA);
    ASSERT_EQ(HandCount(), 1);
    EXPECT_EQ(Hand()[0]->data->id, "WM-02");
    EXPECT_EQ(TheStatus().av, 5);
    EXPECT_EQ(TheStatus().hp, 20);
    // The menu button ends discard mode.
    d().Advance(0.6f);
    TapMenu("Discard");
    d().Advance(0.5f);
    EXPECT_FALSE(Showing("DiscardPanel"));
    EXPECT_TRUE(Showing("BoardTargets"));
}

// The discard area lights while a held card is over it, and only then: a release puts the
// light out though the pointer (a mouse) stays over the area, and a pointer passing over
// it with nothing held lights nothing.
TEST_F(TargetTest, TheDiscardAreaIsLitOnlyWhileACardIsHeldOverIt) {
    Start(TestLevel(2), {});
    Settle();
    AddToHand("WM-01");
    AddToHand("WM-02");
    TapMenu("Discard");
    d().Step();
    auto lit = [&] { return Under("DiscardPanel", "Highlight")->activeInHierarchy(); };
    // Picks up the first card, holds it over the area, and lets go there.
    auto dropFirst = [&] {
        d().PointerDown(GrabPoint(0));
        d().PointerMove(engine::Vec2(540, 700));
        d().PointerMove(AREA);
        d().Step();
        EXPECT_TRUE(lit());
        d().PointerUp();
        d().Step(3);
    };
    dropFirst();
    EXPECT_EQ(HandCount(), 1);
    EXPECT_FALSE(lit()) << "lit after the drop, with the mouse still over the area";
    d().Advance(0.6f);
    // The mouse leaves and comes back with nothing held.
    d().PointerMove(engine::Vec2(540, 150));
    d().PointerMove(AREA);
    d().Step(3);
    EXPECT_FALSE(lit());
    // And the next card lights it again.
    dropFirst();
    EXPECT_EQ(HandCount(), 0);
    EXPECT_FALSE(lit());
}

TEST_F(TargetTest, TheSellAreaPaysHalfThePrice) {
    Start(TestLevel(1, "Trader"), {});
    Settle();
    // The trader's panel is showing (and, like every panel, covers the board).
    Trader::IsActive = [] { return true; };
    ASSERT_TRUE(
        PanelStack::Open(engine::GameObject::Create("TraderStandIn"), PanelStack::Kind::Covering, {}, {}));
    MoneyPanel::SetMoney(100);
    AddToHand("WM-01"); // price 20
    AddToHand("HL-02");
    d().PointerDown(GrabPoint(0));
    d().PointerMove(engine::Vec2(540, 700));
    EXPECT_TRUE(Showing("SellPanel"));
    EXPECT_EQ(Under("SellPanel", "Caption")->GetComponent<engine::Text>()->text,
              "Sell for <color=#FFCC9D>$10</color>");
    d().PointerMove(AREA);
    d().Step();
    d().PointerUp();
    EXPECT_EQ(MoneyPanel::GetMoney(), 110);
    EXPECT_EQ(TextOf("Money"), "$110");
    EXPECT_EQ(HandCount(), 1);
    d().Advance(0.6f);
    EXPECT_FALSE(Showing("SellPanel"));
}

TEST_F(TargetTest, ACardDroppedOnTheOpenBackpackIsStoredUnlessItIsFull) {
    Start(TestLevel(2), {"HL-01:1", "HL-03:1"});
    Settle();
    ASSERT_EQ(HandCount(), 2);
    TapMenu("Backpack");
    d().Advance(0.4f);
    auto* pack = Gm().backpack->GetComponent<Backpack>();
    EXPECT_EQ(pack->GetCardsCount(), 0);
    engine::Vec2 panel = talom::test::Driver::CentreOf(Gm().backpack->Find("Background"));
    std::string stored = Hand()[1]->data->id;
    DragHandCard(1, panel);
    EXPECT_EQ(pack->GetCardsCount(), 1);
    EXPECT_EQ(pack->GetCards()[0]->id, stored);
    EXPECT_EQ(HandCount(), 1);
    EXPECT_EQ(TextOf("Items"), "Items: 1/10");

    while (pack->GetCardsCount() < Backpack::MAX_SLOT)
        Backpack::AddCard(Card("HL-04"));
    d().Advance(0.6f);
    DragHandCard(0, panel);
    EXPECT_EQ(HandCount(), 1);
    EXPECT_EQ(SlidingTexts(Gm().backpack), std::vector<std::string>{"Full"});
}

} // namespace talom::game::test
