// Dealing a list onto the board: the shared miss counter, forced face-up deals, the
// tutorial's face-down deals and the trader card.
#include "game/encounter/LocationFixture.h"

#include "game/LessonsProbe.h"
#include "game/data/SOMoney.h"
#include "game/data/SOTrader.h"
#include "game/inventory/MoneyPanel.h"

namespace talom::game::test {

// Deals lists of cards onto the nine slots and checks where they land and which way they face.
// Slots are drawn at random and a taken slot counts as a miss, so the tests fix the random seed or
// accept a range of results. The last test follows a single money card from its plate to the
// payment.
class DealTest : public LocationFixture {
  protected:
    CardList Melees(int n) { return CardList(n, Card("WM-01")); }
    void FillBoard() {
        for (int i = 0; i < 9; ++i)
            Deal(i, Card("WM-01"), true);
        Settle();
    }
};

TEST_F(DealTest, AFullBoardGivesUpAfterNineMissesForTheWholeList) {
    Start(TestLevel(3));
    FillBoard();
    // What the random source gives after exactly nine slot draws.
    engine::Random::InitState(77);
    for (int i = 0; i < 9; ++i)
        engine::Random::Range(0, 9);
    // Serves as a fingerprint of how many draws were made: after the same seed, the deal must
    // leave the source at this very point. Nine misses for each of the three cards would make 27
    // draws and another number.
    int afterNine = engine::Random::Range(0, 1 << 30);

    engine::Random::InitState(77);
    CardList three = Melees(3);
    TheBoard().SpawnCards(&three, true);
    EXPECT_EQ(engine::Random::Range(0, 1 << 30), afterNine); // nine misses, not nine per card
    EXPECT_EQ(CardsOnBoard(), 9);
}

TEST_F(DealTest, AOneCardDealOnAnAlmostFullBoardLandsInTheFreeSlotOrGivesUp) {
    Start(TestLevel(3));
    for (int i = 0; i < 8; ++i)
        Deal(i, Card("WM-01"), true);
    Settle();
    CardList one = Melees(1);
    int landed = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        TheBoard().SpawnCards(&one, true);
        if (TheBoard().cardSlots[8]->GetCard()) {
            ++landed;
            // The slot is emptied again so that the next seed also meets eight cards and one gap.
            TheBoard().cardSlots[8]->RemoveCard();
            d().Step(1);
        }
        ASSERT_EQ(CardsOnBoard(), 8);
    }
    // With a 1 in 9 chance per draw and nine draws, most deals find the slot, some do not.
    EXPECT_GT(landed, 10);
    EXPECT_LT(landed, 40);
}

TEST_F(DealTest, ForcedDealsComeFaceUpAndTheTutorialDealsFaceDown) {
    Start(TestLevel(3));
    CardList mixed{Card("Z-01"), Card("WM-01"), Card("HL-01"), Card("Z-01"), Card("S-01"), Card("WM-01")};
    TheBoard().SpawnCards(&mixed, true);
    Settle();
    int faceUp = 0;
    for (CardSlot* s : TheBoard().cardSlots)
        if (s->GetCard() && s->GetCard()->IsFaceUp()) ++faceUp;
    EXPECT_EQ(faceUp, CardsOnBoard());
    // Misses can end the deal early, so fewer than six cards may arrive.
    EXPECT_GE(CardsOnBoard(), 4);

    ClearBoard();
    LessonsProbe lessons;
    // The running board takes its location from this field, so swapping it brings in the
    // tutorial's rules without a new start.
    TheBoard().levelData = TestLevel(9, "Tutorial");
    CardList zombies(6, Card("Z-01"));
    TheBoard().SpawnCards(&zombies, false);
    Settle();
    EXPECT_GE(CardsOnBoard(), 4);
    for (CardSlot* s : TheBoard().cardSlots) {
        if (s->GetCard()) {
            EXPECT_FALSE(s->GetCard()->IsFaceUp());
        }
    }
}

TEST_F(DealTest, TheTraderCardIsDealtFaceDown) {
    Start(TestLevel(3));
    auto trader = Database::Instance->GetContent().traders.at(0);
    for (int seed = 1; seed <= 10; ++seed) {
        engine::Random::InitState(seed);
        CardList list{trader};
        TheBoard().SpawnCards(&list, false);
        d().Step(1);
        for (CardSlot* s : TheBoard().cardSlots) {
            if (s->GetCard()) {
                EXPECT_FALSE(s->GetCard()->IsFaceUp());
            }
        }
        ClearBoard();
    }
}

TEST_F(DealTest, AMoneyCardShowsItsAmountInItsPlateAndATapPaysJustThat) {
    Start(TestLevel(3));
    auto cash = std::static_pointer_cast<SOMoney>(Card("MNY-01")->Clone());
    // Equal limits leave 37 as the one possible amount, and the clone keeps the change out of the
    // catalogue.
    cash->minAmount = cash->maxAmount = 37;
    CardBoard* card = Deal(4, cash, true);
    Settle();
    engine::GameObject* amount = card->gameObject()->Find("Amount");
    ASSERT_TRUE(amount);
    EXPECT_TRUE(amount->activeInHierarchy());
    EXPECT_EQ(amount->GetComponent<engine::Text>()->text, "37");
    EXPECT_EQ(amount->GetComponent<engine::Text>()->color, engine::Colour::FromHex(0xFFCC9D));
    ASSERT_TRUE(MoneyPanel::GetMoney);
    const int before = MoneyPanel::GetMoney();
    TapSlot(4);
    d().Advance(1.0f);
    EXPECT_EQ(MoneyPanel::GetMoney(), before + 37);
}

} // namespace talom::game::test
