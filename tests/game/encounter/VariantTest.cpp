// The zombie variants on their timelines: the clown's calls, the wretched's hidden blow and
// the blobber's fuse and burst.
#include "game/encounter/LocationFixture.h"

#include "game/data/SOSearchable.h"
#include "game/encounter/CardHand.h"
#include "game/encounter/Exit.h"
#include "game/encounter/HandCards.h"

namespace talom::game::test {

// Plays the variants through a run of settled player actions and checks which step of its
// behaviour a variant has reached. A test deals a fixed board, calls Settle, then spends actions
// by tapping face-down cards or by calling CheckActionDamage, mostly through FreeAction.
// Afterwards it reads card texts, the cards left on the board or the exit's flag.
// HandCards::cardDragging is state shared with the game code, so the test that sets it also clears
// it.
class VariantTest : public LocationFixture {
  protected:
    // Face-down cards are left out, so a hidden zombie with the same id does not add to the count.
    int Count(const std::string& id) {
        int n = 0;
        for (CardSlot* s : TheBoard().cardSlots)
            if (s->GetCard() && s->GetCard()->GetData()->id == id && s->GetCard()->IsFaceUp()) ++n;
        return n;
    }
    // A settled action that costs nothing (a ranged shot).
    void FreeAction() { Gm().CheckActionDamage(false, false); }
    bool ExitClear() { return d().Require("ExitSign")->GetComponent<Exit>()->allowExit; }
};

TEST_F(VariantTest, TheClownCallsAZombieAfterEveryActionButNotWhileARangedWeaponIsHeld) {
    Start(TestLevel(3));
    Deal(0, Zombie("Z-02", 5, 1), true);
    Deal(4, Card("WM-01"), false);
    Settle();
    TapSlot(4); // a flip
    EXPECT_EQ(Count("Z-01"), 1);
    FreeAction();
    EXPECT_EQ(Count("Z-01"), 2);

    // A ranged weapon in the player's hand keeps it quiet.
    engine::GameObject* view = engine::GameObject::Instantiate(Gm().cardTemplate, d().root());
    auto* held = view->GetComponent<CardHand>();
    held->SetData(Card("WR-01")->Clone(), Card::Kind::Hand, true);
    // Setting the pointer directly stands for a drag in progress, without any pointer input. It
    // has to be cleared before the last FreeAction, or the clown would stay quiet and the count
    // would remain 2.
    HandCards::cardDragging = held;
    FreeAction();
    EXPECT_EQ(Count("Z-01"), 2);
    HandCards::cardDragging = nullptr;
    FreeAction();
    EXPECT_EQ(Count("Z-01"), 3);
}

TEST_F(VariantTest, TheWretchedHidesItsDamageThenStrikesForTwentyOnTheFourthAction) {
    // With 20 AV the four flips are paid from AV alone, so a loss of HP can only come from the
    // wretched.
    Start(TestLevel(3), 20, 20);
    CardBoard* wretched = Deal(0, Zombie("Z-04", 9, 3), true);
    for (int i = 3; i < 7; ++i)
        Deal(i, Card("WM-01"), false);
    Settle();
    EXPECT_EQ(wretched->damage->text, "??");
    // The card was dealt with a damage of 3, yet it reports 0 while the text is hidden.
    EXPECT_EQ(wretched->Damage(), 0);
    TapSlot(3);
    TapSlot(4);
    EXPECT_EQ(wretched->damage->text, "??");
    EXPECT_EQ(TheStatus().hp, 20); // "??" strikes for nothing
    TapSlot(5);                    // the third action reveals the blow
    EXPECT_EQ(wretched->damage->text, "20");
    EXPECT_EQ(TheStatus().hp, 20);
    TapSlot(6);
    EXPECT_EQ(TheStatus().hp, 0);
}

TEST_F(VariantTest, TwoWretchedCountTheirActionsApart) {
    Start(TestLevel(3));
    CardBoard* first = Deal(0, Zombie("Z-04", 9, 3), true);
    Settle();
    FreeAction();
    FreeAction();
    // The second joins after two actions. The next one is the first's third and the second's
    // first, so only one blow is revealed; two more bring the second to its own third.
    CardBoard* second = Deal(1, Zombie("Z-04", 9, 3), true);
    Settle();
    FreeAction();
    EXPECT_EQ(first->damage->text, "20");
    EXPECT_EQ(second->damage->text, "??");
    FreeAction();
    FreeAction();
    EXPECT_EQ(second->damage->text, "20");
}

TEST_F(VariantTest, TheBlobbersFuseBurnsThenItStrikesForTenAndBurstsLeavingOnlyZombies) {
    Start(TestLevel(3), 20, 20);
    CardBoard* blobber = Deal(0, Zombie("Z-06", 4, 0), true);
    Deal(1, Zombie("Z-01", 5, 0), true);
    Deal(2, Card("WM-01"), true);
    Deal(3, Card("HL-01"), false);
    Deal(4, Card("S-01"), true);
    Deal(5, Zombie("Z-01", 5, 0), false);
    Settle();
    ASSERT_NE(blobber->squib, nullptr);
    EXPECT_TRUE(blobber->squib->gameObject()->activeSelf());
    EXPECT_FALSE(ExitClear());

    // The fuse takes three actions: yellow after the first, red with the damage raised from 0 to
    // 10 after the second, and the burst on the third.
    FreeAction();
    EXPECT_EQ(blobber->squib->color, engine::Colour(1, 0.92f, 0.016f, 1));
    FreeAction();
    EXPECT_EQ(blobber->squib->color, engine::Colour(1, 0, 0, 1));
    EXPECT_EQ(blobber->damage->text, "10");

    Gm().CheckActionDamage(true, false); // the face-up zombies strike, then the burst
    // Both Z-01 were dealt with 0 damage, so the whole loss from 20 to 10 is the blobber's.
    EXPECT_EQ(TheStatus().hp, 10);
    d().Advance(0.7f);
    // Slots 1 and 5 remain. Count below gives 1 because the zombie in slot 5 is still face down.
    EXPECT_EQ(CardsOnBoard(), 2);
    EXPECT_EQ(Count("Z-01"), 1);
    ASSERT_NE(TheBoard().cardSlots[5]->GetCard(), nullptr); // the face-down zombie stays
    EXPECT_EQ(TheBoard().cardSlots[1]->GetCard()->GetData()->id, "Z-01");
    EXPECT_FALSE(ExitClear()); // the face-down zombie still blocks the way
    // Turning the zombie up is enough to open the exit; it does not have to be killed.
    TapSlot(5);
    d().Advance(0.3f);
    EXPECT_TRUE(ExitClear());
}

TEST_F(VariantTest, TheBurstOfTheLastFaceDownCardOpensTheExit) {
    Start(TestLevel(3));
    Deal(0, Zombie("Z-06", 4, 0), true);
    Deal(3, Card("HL-01"), false);
    Settle();
    EXPECT_FALSE(ExitClear());
    FreeAction();
    FreeAction();
    // The third action sets off the burst even though FreeAction makes no zombie strike. It
    // removes the face-down heal in slot 3, which was what kept the exit shut.
    FreeAction();
    d().Advance(0.7f);
    EXPECT_EQ(CardsOnBoard(), 0);
    EXPECT_TRUE(ExitClear());
}

} // namespace talom::game::test
