// Home storage (the backpack's twin with its own count and no tutorial) and the supply
// package the radio requests deliver in.
#include "game/home/HomeFixture.h"

#include "game/inventory/Backpack.h"
#include "game/inventory/BackpackSlot.h"

#include <algorithm>
#include <set>

namespace talom::game::test {

// Works on the home storage, whose slots are the same type as the backpack's. The cards come from
// the save record that GoHome fills, and a slot's card is known only after the shuffle, so tests
// look it up first.
class StorageTest : public HomeFixture {
  protected:
    void OpenStorage() {
        Tap("StorageButton");
        d().Advance(0.4f);
    }
    BackpackSlot& Slot(int i) { return *TheStorage().Slot(i); }
};

TEST_F(StorageTest, OpeningHomeShufflesTheStoredCardsIntoTheFirstSlotsWithTheirCount) {
    // Record entries are an id, a colon and a number; the slots' cards are compared by id alone.
    const std::vector<std::string> stored{"WM-01:3", "HL-01:1", "TOOL-01:1", "SYR-01:1"};
    std::set<std::vector<std::string>> orders;
    GoHome({}, stored);
    for (int round = 0; round < 10; ++round) {
        // Each opening of home reloads the storage from the record.
        Manager().gameObject()->SetActive(false);
        Manager().gameObject()->SetActive(true);
        std::vector<std::string> order;
        for (int i = 0; i < 4; ++i)
            order.push_back(Slot(i).Card()->id);
        // The order is recorded before the sort below, which discards it so that the contents can
        // be compared.
        orders.insert(order);
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, (std::vector<std::string>{"HL-01", "SYR-01", "TOOL-01", "WM-01"}));
        for (int i = 4; i < Storage::MAX_SLOT; ++i)
            EXPECT_EQ(Slot(i).Card(), nullptr);
    }
    // Four cards have 24 orders. If all are equally likely, ten rounds agree by chance about once
    // in 2.6 trillion runs.
    EXPECT_GT(orders.size(), 1u);
    OpenStorage();
    EXPECT_TRUE(Showing("Storage"));
    EXPECT_EQ(TheStorage().textItems->text, "Items: 4/10");
    EXPECT_TRUE(GameManager::isBoardObstructed);
}

TEST_F(StorageTest, TappingASlotMovesItsCardIntoTheHandAndLowersOnlyTheStorageCount) {
    GoHome({"WM-01:4", "HL-01:1"}, {"TOOL-01:1", "SYR-01:1"});
    OpenStorage();
    Backpack& pack = *Gm().backpack->GetComponent<Backpack>();
    engine::Text* packItems = pack.textItems;
    // The backpack has a label of the same form, so its text is kept to show that the storage's
    // count changes alone.
    std::string packCount = packItems->text;
    int hand = HandCount();
    std::string id = Slot(0).Card()->id;
    TapObject(Slot(0).gameObject());
    d().Advance(0.6f);
    EXPECT_EQ(HandCount(), hand + 1);
    EXPECT_EQ(HandIds().back(), id);
    EXPECT_EQ(Slot(0).Card(), nullptr);
    EXPECT_EQ(TheStorage().textItems->text, "Items: 1/10");
    EXPECT_EQ(packItems->text, packCount);
}

TEST_F(StorageTest, AFullStorageRefusesTheCardWithFeedbackAndTheCardStaysInHand) {
    std::vector<std::string> full(10, "HL-01:1");
    GoHome({}, full, {"WM-01"});
    OpenStorage();
    // Dragging by index needs the card to be there, so the test stops here if it is not.
    ASSERT_EQ(HandCount(), 1);
    DragHandCard(0, d().Require("StorageTarget")->transform().position());
    d().Step(2);
    EXPECT_EQ(HandCount(), 1);
    EXPECT_EQ(TheStorage().GetCardsCount(), 10);
    std::vector<std::string> texts = SlidingTexts(d().Require("Storage"));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Full");
}

TEST_F(StorageTest, ClosingGivesTheMenuBackAndAnotherPanelKeepsTheStorageShut) {
    GoHome({"WM-01:4"});
    OpenStorage();
    // While the storage is open the menu's backpack button is disabled, so a tap cannot open both
    // panels. Closing the storage must enable it again.
    EXPECT_FALSE(Under("MenuBar", "Backpack")->GetComponent<engine::Button>()->interactable());
    Manager().ToggleStorage();
    d().Advance(0.4f);
    EXPECT_FALSE(Showing("Storage"));
    EXPECT_FALSE(GameManager::isBoardObstructed);
    EXPECT_TRUE(Under("MenuBar", "Backpack")->GetComponent<engine::Button>()->interactable());

    TapMenu("Backpack");
    d().Advance(0.4f);
    ASSERT_TRUE(Showing("Backpack"));
    Manager().ToggleStorage(); // the storage button is under the backpack: a direct call
    d().Advance(0.4f);
    // The toggle is refused, not queued, and the open backpack stays as it was.
    EXPECT_FALSE(Showing("Storage"));
    EXPECT_TRUE(Showing("Backpack"));
}

// Follows a package from ShowPackage, which makes it wait, through the tap that starts the
// delivery, to the cards arriving in the hand over time. The hand's limit of seven decides whether
// a tap delivers everything, drops cards or is refused.
class PackageTest : public HomeFixture {
  protected:
    void TapPackage() {
        Tap("Package");
        d().Step(1);
    }
    void LetItDeliver() { d().Advance(4); }
};

TEST_F(PackageTest, NineCardsDropTheFirstTwoWithTheDialogueAndDeliverTheLastSeven) {
    GoHome();
    // The number of dropped cards below assumes an empty hand.
    ASSERT_EQ(HandCount(), 0);
    std::vector<std::string> ids{"WM-01",   "WM-02", "HL-01", "HL-02", "SYR-01",
                                 "TOOL-01", "WR-01", "WR-03", "HL-09"};
    Manager().ShowPackage(Cards(ids));
    d().Step(1);
    ASSERT_TRUE(Showing("Package"));
    TapPackage();
    ASSERT_TRUE(ShownDialogue());
    EXPECT_EQ(ShownDialogue()->id, "D-07");
    // The dialogue is left unfinished on purpose: the delivery does not wait for its end.
    LetItDeliver();
    // 9 - 7 = 2, so WM-01 and WM-02 are lost from the front and the rest arrive in their order.
    EXPECT_EQ(HandIds(), std::vector<std::string>(ids.begin() + 2, ids.end()));
    EXPECT_FALSE(Showing("Package"));
    EXPECT_TRUE(ThePackage().Cards().empty());
}

TEST_F(PackageTest, TooLittleRoomShakesTheHandAndThePackageWaitsForRoom) {
    GoHome({}, {}, {"WM-01", "WM-02", "HL-01", "HL-02", "TOOL-01"});
    ASSERT_EQ(HandCount(), 5);
    Manager().ShowPackage(Cards({"WR-03", "SYR-01", "HL-09"}));
    d().Step(1);
    TapPackage();
    std::vector<std::string> texts = SlidingTexts(d().Require("HandCards"));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Hands Full!");
    d().Advance(1);
    // 5 + 3 = 8 is one over the limit. The package does not hand over the two cards that would
    // fit; it keeps all three.
    EXPECT_EQ(HandCount(), 5);
    EXPECT_TRUE(Showing("Package"));
    EXPECT_EQ(ThePackage().Cards().size(), 3u);
    EXPECT_FALSE(ShownDialogue());

    // One card into storage makes room: the next tap delivers all three.
    Tap("StorageButton");
    d().Advance(0.4f);
    DragHandCard(0, d().Require("StorageTarget")->transform().position());
    d().Advance(0.5f);
    Manager().ToggleStorage();
    d().Advance(0.4f);
    // 5 - 1 = 4 in hand, and 4 + 3 = 7 just fits.
    ASSERT_EQ(HandCount(), 4);
    TapPackage();
    LetItDeliver();
    EXPECT_EQ(HandCount(), 7);
    std::vector<std::string> hand = HandIds();
    EXPECT_EQ(std::vector<std::string>(hand.end() - 3, hand.end()),
              (std::vector<std::string>{"WR-03", "SYR-01", "HL-09"}));
    EXPECT_FALSE(Showing("Package"));
}

TEST_F(PackageTest, ASecondTapDuringADeliveryDoesNothing) {
    GoHome();
    Manager().ShowPackage(Cards({"WR-03", "SYR-01", "HL-09"}));
    d().Step(1);
    TapPackage();
    EXPECT_TRUE(ThePackage().Tapped());
    // Short enough to fall within the delivery, so the second tap meets one that is still running.
    // A restart could repeat cards or change their order.
    d().Advance(0.2f);
    TapPackage();
    LetItDeliver();
    EXPECT_EQ(HandIds(), (std::vector<std::string>{"WR-03", "SYR-01", "HL-09"}));
}

TEST_F(PackageTest, CardsArrivingWhileThePackageWaitsQueueBehindAndLeavingHomeResetsADelivery) {
    GoHome();
    Manager().ShowPackage(Cards({"WR-03"}));
    Manager().ShowPackage(Cards({"HL-09", "SYR-01"}));
    EXPECT_EQ(Ids(ThePackage().Cards()), (std::vector<std::string>{"WR-03", "HL-09", "SYR-01"}));
    EXPECT_EQ(ThePackage().countText->text, "3 cards: tap to unpack");
    TapPackage();
    ASSERT_TRUE(ThePackage().Tapped());
    ThePackage().gameObject()->SetActive(false); // home closes mid-delivery
    // Without this reset the package would still count as tapped at the next visit, and taps
    // during a delivery are ignored.
    EXPECT_FALSE(ThePackage().Tapped());
}

} // namespace talom::game::test

namespace talom::game::test {

// Leaving home while the package delivers: each card goes exactly once, into the hand
// that is stored or back to the package that waits for the next visit.
TEST_F(PackageTest, LeavingHomeMidDeliveryKeepsEveryCardExactlyOnce) {
    // Four different ids, so a card lost, repeated or out of place shows up in the final
    // comparison.
    const std::vector<std::string> sent{"WR-03", "SYR-01", "HL-09", "HL-01"};
    GoHome();
    Manager().ShowPackage(Cards(sent));
    d().Step(1);
    TapPackage();
    d().Advance(0.2f);
    Tap("ExitSign");
    d().Advance(2.5f);
    // The map is showing, so home has been left and the hand has been stored in the record.
    ASSERT_TRUE(scene.map->activeSelf());
    std::vector<std::string> stored;
    for (const std::string& entry : Save().deck)
        stored.push_back(entry.substr(0, entry.find(':')));
    std::vector<std::string> waiting = Ids(ThePackage().Cards());
    ASSERT_FALSE(stored.empty());
    std::vector<std::string> all = stored;
    all.insert(all.end(), waiting.begin(), waiting.end());
    // Stored cards followed by waiting ones must give the sent list exactly. If WR-03 alone had
    // arrived, SYR-01, HL-09 and HL-01 would have to be waiting in that order.
    EXPECT_EQ(all, sent);

    // The next visit: the package still holds only what never reached the hand.
    SceneBuilderHome::StartHome(scene);
    d().Step(2);
    Settle();
    EXPECT_EQ(Ids(ThePackage().Cards()), waiting);
    // With nothing left to deliver, the package must not appear at the next visit.
    EXPECT_EQ(ThePackage().gameObject()->activeSelf(), !waiting.empty());
}

} // namespace talom::game::test
