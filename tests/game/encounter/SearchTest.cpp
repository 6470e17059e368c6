// Searching containers: the locked refusal, the two-second search with its progress, what
// it finds, and the certain find after a toolbox.
#include "game/screens/InRunFixture.h"

#include "engine/ui/Image.h"
#include "game/data/SOSearchable.h"
#include "game/encounter/SearchPanel.h"

namespace talom::game::test {

// Taps containers on the board and follows the search from the refusal or the opening panel to
// what is left in the slot. Each test builds its own container with a single possible find and
// chances of 0 or 100, so the outcome does not hang on a roll. The search runs on the driver's
// clock, so a test advances past two seconds before it reads the slot. A locked container opens no
// panel until a toolbox has been dragged onto it.
class SearchTest : public InRunFixture {
  protected:
    // A container that yields only the Fire Axe, with this chance of finding anything.
    std::shared_ptr<SOSearchable> Container(int chance, int booster, bool locked) {
        // Works on a clone, so the changed list and chances stay off the card that the database
        // hands out.
        auto c = std::static_pointer_cast<SOSearchable>(Card("S-02")->Clone());
        c->cards = {Card("WM-08")};
        c->spawnChance = chance;
        c->spawnChanceBooster = booster;
        c->isLockable = locked;
        // 100 or 0 settles the lock by the flag alone.
        c->lockChance = locked ? 100 : 0;
        return c;
    }
    void TapSlot(int i) { d().Tap("Target" + std::to_string(i)); }
    CardBoard* SlotCard(int i) { return TheBoard().cardSlots[static_cast<std::size_t>(i)]->GetCard(); }
    float Progress() { return d().Require("Progress")->GetComponent<engine::Image>()->fillAmount; }
};

TEST_F(SearchTest, ALockedContainerRefusesTheTapAndShowsItsPadlock) {
    Start(TestLevel(2), {}, 20, 5);
    Deal(4, Container(100, 5, true), true);
    Settle();
    EXPECT_TRUE(d().Require("Board")->FindDeep("Lock")->activeInHierarchy());
    EXPECT_FALSE(d().Require("Board")->FindDeep("Search")->activeInHierarchy());
    TapSlot(4);
    EXPECT_FALSE(Showing("SearchPanel"));
    ASSERT_NE(SlotCard(4), nullptr);
    EXPECT_EQ(SlidingTexts(TheBoard().cardSlots[4]->gameObject()), std::vector<std::string>{"Locked"});
    // A refused tap costs no action: the 5 AV from Start are still there.
    EXPECT_EQ(TheStatus().av, 5);
}

TEST_F(SearchTest, ASearchTakesTwoSecondsAndDealsItsFindFaceUpIntoTheSameSlot) {
    Start(TestLevel(2), {}, 20, 5);
    Deal(6, Container(100, 5, false), true);
    Settle();
    TapSlot(6);
    EXPECT_TRUE(Showing("SearchPanel"));
    d().Advance(1.0f);
    // One second of two is a fill of 0.5; the tolerance leaves room for whole frames.
    EXPECT_NEAR(Progress(), 0.5f, 0.05f);
    EXPECT_TRUE(Showing("SearchPanel"));
    EXPECT_EQ(SlotCard(6)->GetData()->id, "S-02");
    // Brings the total to 2.05 seconds, just past the end of the search.
    d().Advance(1.05f);
    EXPECT_FALSE(Showing("SearchPanel"));
    ASSERT_NE(SlotCard(6), nullptr);
    EXPECT_EQ(SlotCard(6)->GetData()->id, "WM-08");
    EXPECT_TRUE(SlotCard(6)->IsFaceUp());
    EXPECT_EQ(TheStatus().av, 5); // searching is free
}

TEST_F(SearchTest, ThePanelShowsTheContainersNameOnItsPlate) {
    Start(TestLevel(2), {}, 20, 5);
    auto container = Container(100, 5, false);
    // An empty name would let a blank plate pass the comparison at the end.
    ASSERT_FALSE(container->name.empty());
    Deal(6, container, true);
    Settle();
    TapSlot(6);
    ASSERT_TRUE(Showing("SearchPanel"));
    engine::GameObject* plate = InRun("SearchPanel")->Find("Window/Card/Name");
    ASSERT_TRUE(plate);
    EXPECT_TRUE(plate->activeInHierarchy());
    EXPECT_EQ(plate->GetComponent<engine::Text>()->text, container->name);
}

TEST_F(SearchTest, ASearchAboveTheChanceFindsNothingAndLeavesTheSlotEmpty) {
    Start(TestLevel(2), {}, 20, 5);
    Deal(2, Container(0, 0, false), true);
    Settle();
    TapSlot(2);
    d().Advance(2.1f);
    // The container is used up even when the search fails, so the slot is free afterwards.
    EXPECT_EQ(SlotCard(2), nullptr);
    EXPECT_EQ(SlidingTexts(TheBoard().cardSlots[2]->gameObject()), std::vector<std::string>{"Found Nothing"});
}

TEST_F(SearchTest, AContainerOpenedWithAToolboxAlwaysFinds) {
    Start(TestLevel(2), {}, 20, 5);
    // The same zero chance and booster that find nothing in the test above, so the axe can come
    // only from the toolbox's effect.
    Deal(0, Container(0, 0, true), true);
    Settle();
    AddToHand("TOOL-01");
    DragToSlot(0, 0);
    // The padlock gives way to the search badge as soon as the toolbox is dropped, before any
    // search starts.
    EXPECT_TRUE(d().Require("Board")->FindDeep("Search")->activeInHierarchy());
    EXPECT_FALSE(d().Require("Board")->FindDeep("Lock")->activeInHierarchy());
    d().Advance(0.6f);
    TapSlot(0);
    EXPECT_TRUE(Showing("SearchPanel"));
    d().Advance(2.1f);
    ASSERT_NE(SlotCard(0), nullptr);
    EXPECT_EQ(SlotCard(0)->GetData()->id, "WM-08");
}

} // namespace talom::game::test
