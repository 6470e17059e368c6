// The backpack's slots, drawing order, storing the hand, its full feedback, tapping a slot
// into the hand, and the money counter held in its label.
#include "game/screens/InRunFixture.h"

#include "game/data/SOHeal.h"
#include "game/data/SOWeaponMelee.h"
#include "game/inventory/Backpack.h"
#include "game/inventory/BackpackSlot.h"
#include "game/inventory/MoneyPanel.h"

#include <algorithm>
#include <set>

namespace talom::game::test {

// Drives the backpack inside the real in-run scene, by direct calls where only the slots matter
// and by taps where the hand, sounds or sliding texts take part. SetCards shuffles, so tests
// either read a slot's card before acting on it or compare without regard to order.
class BackpackTest : public InRunFixture {
  protected:
    Backpack& Pack() { return *Gm().backpack->GetComponent<Backpack>(); }
    BackpackSlot& Slot(int i) { return *Pack().Slot(i); }
    // The menu button toggles: the same tap on an open backpack puts it away. The wait lets the
    // slide finish.
    void OpenBackpack() {
        TapMenu("Backpack");
        d().Advance(0.4f);
    }
    // Clones, so repeated ids become separate cards and the catalogue's own cards stay untouched.
    CardList Cards(const std::vector<std::string>& ids) {
        CardList out;
        for (const auto& id : ids)
            out.push_back(Card(id)->Clone());
        return out;
    }
};

TEST_F(BackpackTest, SetCardsShufflesTheListIntoTheFirstSlotsAndShowsTheRestEmpty) {
    Start(TestLevel(1, "Trader"), {});
    Settle();
    std::set<std::vector<std::string>> orders;
    for (int round = 0; round < 12; ++round) {
        Pack().SetCards(Cards({"WM-01", "HL-01", "TOOL-01"}));
        std::vector<std::string> order;
        for (int i = 0; i < 3; ++i)
            order.push_back(Slot(i).Card()->id);
        orders.insert(order);
        std::vector<std::string> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::string>{"HL-01", "TOOL-01", "WM-01"}));
    }
    // Three cards have six orders. If all are equally likely, twelve rounds agree by chance about
    // once in 363 million runs.
    EXPECT_GT(orders.size(), 1u); // shuffled, not kept in the saved order
    for (int i = 3; i < Backpack::MAX_SLOT; ++i) {
        EXPECT_EQ(Slot(i).Card(), nullptr);
        EXPECT_EQ(Slot(i).textUI->text, "Empty");
        EXPECT_EQ(Slot(i).textUI->color, engine::Colour::FromBytes(180, 180, 180, 255));
        EXPECT_EQ(Slot(i).image->color, engine::Colour::FromBytes(128, 128, 128, 50));
    }
    EXPECT_EQ(Slot(0).image->color, engine::Colour::FromBytes(180, 180, 180, 100));
    EXPECT_EQ(Slot(0).textUI->text, Slot(0).Card()->name);
}

TEST_F(BackpackTest, GetCardTakesTheFirstFilledSlot) {
    Start(TestLevel(1, "Trader"), {});
    Settle();
    Pack().SetCards(Cards({"WM-01", "HL-01", "TOOL-01"}));
    // Read before the tap, because the shuffle decides which card lies in slot 1.
    std::string second = Slot(1).Card()->id;
    OpenBackpack();
    d().Tap("BackpackSlot0"); // into the hand
    d().Advance(0.5f);
    EXPECT_EQ(HandCount(), 1);
    EXPECT_EQ(Slot(0).Card(), nullptr);
    EXPECT_EQ(TextOf("Items"), "Items: 2/10");
    // Slot 0 is empty now and the others have not moved up, so the search goes on to slot 1.
    // GetCard also removes what it returns: two cards become one.
    EXPECT_EQ(Pack().GetCard()->id, second);
    EXPECT_EQ(Pack().GetCardsCount(), 1);
    Pack().GetCard();
    EXPECT_EQ(Pack().GetCard(), nullptr);
}

TEST_F(BackpackTest, TheFullFeedbackShowsOnlyWhileTheBackpackIsShowing) {
    Start(TestLevel(1, "Trader"), {});
    Settle();
    // Shown once and put away again: the ports stay bound to it while it is hidden.
    OpenBackpack();
    TapMenu("Backpack");
    d().Advance(0.4f);
    ASSERT_FALSE(Gm().backpack->activeInHierarchy());
    for (int i = 0; i < Backpack::MAX_SLOT; ++i)
        ASSERT_TRUE(Backpack::AddCard(Card("HL-04")));
    // Forgets the sounds of opening and closing, so the counts below belong to the refused cards
    // alone.
    d().ClearPlayed();
    EXPECT_FALSE(Backpack::AddCard(Card("HL-01")));
    d().Step();
    EXPECT_TRUE(SlidingTexts(Gm().backpack).empty());
    EXPECT_EQ(d().PlayedCount("sfx/ui_invalid"), 0);
    OpenBackpack();
    EXPECT_FALSE(Backpack::AddCard(Card("HL-01")));
    d().Step();
    // Exactly one text: the refusal made while the backpack was hidden left nothing behind to show
    // later.
    EXPECT_EQ(SlidingTexts(Gm().backpack), std::vector<std::string>{"Full"});
    EXPECT_EQ(d().PlayedCount("sfx/ui_invalid"), 1);
    EXPECT_EQ(TextOf("Items"), "Items: 10/10");
}

TEST_F(BackpackTest, StoringSevenHandCardsWithSixSlotsFilledKeepsFourAndLeavesTheHandAlone) {
    Start(TestLevel(1, "Trader"), {});
    Settle();
    for (const char* id : {"WM-01", "WM-02", "WM-03", "HL-01", "HL-02", "HL-03", "HL-05"})
        AddToHand(id);
    // Six equal ids make the shuffle irrelevant and fill slots 0 to 5, so the hand's cards must
    // land in slots 6 to 9.
    Pack().SetCards(Cards({"HL-04", "HL-04", "HL-04", "HL-04", "HL-04", "HL-04"}));
    // Must happen before storing, since the wear is read back from the stored card below.
    Hand()[0]->SetUsageCount(1); // the stored copy carries its wear
    Gm().StoreHandCardsToBackpack();
    EXPECT_EQ(Pack().GetCardsCount(), 10);
    // Of seven cards only 10 - 6 = 4 fit, in hand order. The hand still holds all seven, as
    // storing does not take cards out of it.
    EXPECT_EQ(HandCount(), 7);
    CardList stored = Pack().GetCards();
    std::vector<std::string> ids;
    for (int i = 6; i < 10; ++i)
        ids.push_back(stored[static_cast<std::size_t>(i)]->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"WM-01", "WM-02", "WM-03", "HL-01"}));
    EXPECT_EQ(std::static_pointer_cast<SOWeaponMelee>(stored[6])->currentDurability, 1);
    EXPECT_FALSE(Gm().HasEnoughBackpackSlotForHandCards());
}

TEST_F(BackpackTest, TappingASlotWithAFullHandKeepsTheCardAndShakesTheHand) {
    Start(TestLevel(1, "Trader"), {});
    Settle();
    for (const char* id : {"WM-01", "WM-02", "WM-03", "HL-01", "HL-02", "HL-03", "HL-05"})
        AddToHand(id);
    Pack().SetCards(Cards({"TOOL-01"}));
    OpenBackpack();
    d().ClearPlayed();
    d().Tap("BackpackSlot0");
    EXPECT_EQ(Slot(0).Card()->id, "TOOL-01");
    EXPECT_EQ(HandCount(), 7);
    EXPECT_EQ(SlidingTexts(d().Require("HandCards")), std::vector<std::string>{"Hands Full!"});
    // The button sound plays even though the card was refused.
    EXPECT_EQ(d().PlayedCount("sfx/ui_button"), 1);
}

TEST_F(BackpackTest, HasAndRemoveCardTypeGoByExactKindAndTakeOnlyTheLowestSlot) {
    Start(TestLevel(1, "Trader"), {});
    Settle();
    OpenBackpack();
    Pack().SetCards({});
    // Added one at a time, not through SetCards, because the checks below name slots and a shuffle
    // would mix them: WM-01 is in slot 0, HL-01 in 1, HL-02 in 2.
    Backpack::AddCard(Card("WM-01"));
    Backpack::AddCard(Card("HL-01"));
    Backpack::AddCard(Card("HL-02"));
    EXPECT_TRUE(Pack().Has<SOHeal>());
    // Three cards are present, yet asking for the general card type finds none: a derived kind
    // does not count as its base.
    EXPECT_FALSE(Pack().Has<SOCard>());
    Pack().RemoveCardType<SOHeal>();
    EXPECT_EQ(Slot(1).Card(), nullptr);
    EXPECT_EQ(Slot(2).Card()->id, "HL-02");
}

TEST_F(BackpackTest, TheCoordinatorTakesAnEventsCardFromTheHandFirstThenFromTheBackpack) {
    Start(TestLevel(1, "Trader"), {});
    Settle();
    Pack().SetCards(Cards({"HL-01", "WM-01"}));
    AddToHand("HL-02");
    AddToHand("WM-03");
    EXPECT_TRUE(Gm().Has<SOHeal>());
    // Both places hold a healing card. This call takes HL-02 from the hand and leaves the
    // backpack's two cards; the next call, with no healing card in hand, takes HL-01 from the
    // backpack.
    Gm().RemoveCardType<SOHeal>();
    d().Advance(0.5f);
    ASSERT_EQ(HandCount(), 1);
    EXPECT_EQ(Hand()[0]->data->id, "WM-03");
    EXPECT_EQ(Pack().GetCardsCount(), 2);
    Gm().RemoveCardType<SOHeal>();
    EXPECT_EQ(Pack().GetCardsCount(), 1);
    EXPECT_FALSE(Gm().Has<SOHeal>());
    EXPECT_TRUE(Gm().Has<SOWeaponMelee>());
}

TEST_F(BackpackTest, MoneyLivesInItsLabelAndOnlyGainsPlayTheMoneySound) {
    // Set before Start, because the label takes its opening amount from the record.
    Save().money = 100;
    Start(TestLevel(1, "Trader"), {});
    Settle();
    EXPECT_EQ(TextOf("Money"), "$100");
    d().ClearPlayed();
    MoneyPanel::AddMoney(-30);
    EXPECT_EQ(TextOf("Money"), "$70");
    EXPECT_EQ(d().PlayedCount("sfx/money"), 0);
    MoneyPanel::AddMoney(25);
    EXPECT_EQ(TextOf("Money"), "$95");
    EXPECT_EQ(MoneyPanel::GetMoney(), 95);
    EXPECT_EQ(d().PlayedCount("sfx/money"), 1);
    EXPECT_EQ(d().PlayedOf("sfx/money")[0].volume, 0.5f);
    EXPECT_EQ(d().PlayedOf("sfx/money")[0].pitch, 0.8f);
    // The amount never shows below nothing.
    MoneyPanel::AddMoney(-500);
    // 95 - 500 would be -405; the amount stops at 0.
    EXPECT_EQ(MoneyPanel::GetMoney(), 0);
}

} // namespace talom::game::test
