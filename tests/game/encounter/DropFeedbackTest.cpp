// Honest aiming: the target shows what the held card would do, a drop that would do
// nothing is refused with its reason and the card comes back unspent, and an explosive
// on the use area hits every zombie in sight.
#include "game/screens/InRunFixture.h"

#include "engine/platform/Log.h"
#include "game/data/SOSearchable.h"
#include "game/encounter/TargetSlot.h"

#include <algorithm>

namespace talom::game::test {

class DropFeedbackTest : public InRunFixture {
  protected:
    static constexpr engine::Vec2 AREA{540, 1070};

    std::shared_ptr<SOSearchable> Container(bool lockable) {
        auto c = std::static_pointer_cast<SOSearchable>(Card("S-01")->Clone());
        c->isLockable = lockable;
        c->lockChance = 0; // a lockable container that rolled open
        return c;
    }
    // Holds hand card `i` over a point (one frame to mark the target), without letting go.
    void Aim(int i, engine::Vec2 at) {
        d().PointerDown(GrabPoint(i));
        d().PointerMove(at);
        d().Step(2);
    }
    std::string PreviewOn(int slot) {
        CardBoard* card = TheBoard().cardSlots[static_cast<std::size_t>(slot)]->GetCard();
        if (!card->preview->activeSelf()) return "";
        return card->previewText->text;
    }
    std::string UseHint() { return Under("UseCardPanel", "Hint")->GetComponent<engine::Text>()->text; }
    bool Lit(int slot) {
        auto* highlight = TheBoard().cardSlots[static_cast<std::size_t>(slot)]->highlight;
        return highlight && highlight->color.a > 0;
    }
};

// One row: a card held over a board card that it has no use on.
struct RefusalCase {
    const char* held;
    enum { Zombie, LockableOpen, NotLockable, Weapon } target;
    const char* reason;
};

TEST_F(DropFeedbackTest, ADropThatWouldDoNothingIsRefusedWithItsReasonAndTheCardComesBack) {
    const RefusalCase cases[] = {
        {"TOOL-01", RefusalCase::Zombie, "Not a weapon"},
        {"TOOL-01", RefusalCase::LockableOpen, "Already unlocked"},
        {"TOOL-01", RefusalCase::NotLockable, "Not locked"},
        {"WM-01", RefusalCase::LockableOpen, "Tap it to search"},
        {"WM-01", RefusalCase::Weapon, "No effect"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " refused with " + c.reason);
        TearDown();
        SetUp();
        Start(TestLevel(2), {}, 20, 10);
        // A clown beside the target: a drop counted as an action would call in a walker.
        Deal(1, Zombie("Z-02", 9, 1), true);
        CardPtr target = c.target == RefusalCase::Zombie         ? Zombie("Z-01", 5, 3)
                         : c.target == RefusalCase::LockableOpen ? CardPtr(Container(true))
                         : c.target == RefusalCase::NotLockable  ? CardPtr(Container(false))
                                                                 : Card("WM-02");
        CardBoard* onBoard = Deal(0, target, true);
        if (auto box = std::dynamic_pointer_cast<SOSearchable>(target)) box->IsLocked();
        Settle();
        AddToHand(c.held);
        const int usesBefore = Hand()[0]->UsageCount();
        d().ClearPlayed();

        Aim(0, SlotCentre(0));
        EXPECT_EQ(PreviewOn(0), c.reason);
        EXPECT_FALSE(Lit(0)) << "a target that would do nothing is not lit";
        d().PointerUp();
        EXPECT_EQ(HandCount(), 1);
        EXPECT_EQ(Hand()[0]->UsageCount(), usesBefore);
        EXPECT_EQ(TheStatus().av, 10);
        EXPECT_EQ(TheStatus().hp, 20);
        EXPECT_EQ(d().PlayedCount("sfx/ui_invalid"), 1);
        EXPECT_EQ(SlidingTexts(onBoard->gameObject()), std::vector<std::string>{c.reason});
        EXPECT_FALSE(onBoard->preview->activeSelf());
        d().Advance(0.6f);
        int onBoardCount = 0;
        for (CardSlot* slot : TheBoard().cardSlots)
            onBoardCount += slot->GetCard() ? 1 : 0;
        EXPECT_EQ(onBoardCount, 2) << "no walker was called in";
    }
}

TEST_F(DropFeedbackTest, TheTargetPreviewsTheHitAndMarksAKill) {
    Start(TestLevel(2), {}, 20, 10);
    Deal(0, Zombie("Z-01", 5, 3), true);
    Deal(1, Zombie("Z-01", 2, 3), true);
    Deal(2, Zombie("Z-05", 6, 3), true); // armoured
    Settle();
    AddToHand("WM-01"); // damage 2
    AddToHand("WR-01"); // damage 3
    Aim(0, SlotCentre(0));
    EXPECT_EQ(PreviewOn(0), "HP 5 \u2192 3");
    EXPECT_TRUE(Lit(0));
    d().PointerMove(SlotCentre(1));
    d().Step(2);
    EXPECT_EQ(PreviewOn(0), "") << "the preview leaves with the pointer";
    EXPECT_EQ(PreviewOn(1), "KILL");
    EXPECT_TRUE(TheBoard().cardSlots[1]->GetCard()->previewKill->activeSelf());
    d().PointerUp();
    EXPECT_EQ(TheBoard().cardSlots[1]->GetCard(), nullptr);
    d().Advance(0.6f);

    // Bullets on armour still cost the round, and the plate warns of it.
    Aim(1, SlotCentre(2));
    EXPECT_EQ(PreviewOn(2), "Armour stops bullets");
    d().PointerUp();
}

TEST_F(DropFeedbackTest, TheUseAreaRefusesAHealAtFullHealthASyringeAtFullAvAndABlastWithNoZombie) {
    Start(TestLevel(2), {}, 20, 20);
    Deal(0, Card("WM-02"), true);
    Settle();
    AddToHand("HL-01");
    AddToHand("SYR-01");
    AddToHand("WE-02");
    const std::pair<int, const char*> cases[] = {
        {0, "Health is full"}, {1, "AV is full"}, {2, "No zombie in sight"}};
    for (auto [card, reason] : cases) {
        SCOPED_TRACE(reason);
        d().ClearPlayed();
        Aim(card, AREA);
        EXPECT_EQ(UseHint(), reason) << "the area says so before the drop";
        d().PointerUp();
        EXPECT_EQ(HandCount(), 3);
        EXPECT_EQ(d().PlayedCount("sfx/ui_invalid"), 1);
        EXPECT_EQ(SlidingTexts(InRun("UseCardPanel")).back(), reason);
        d().Advance(0.6f);
    }
    EXPECT_EQ(TheStatus().hp, 20);
    EXPECT_EQ(TheStatus().av, 20);

    // Hurt, the heal shows what it will really give.
    TheStatus().AddHP(-1);
    Aim(0, AREA);
    EXPECT_EQ(UseHint(), "+1 HP");
    d().PointerUp();
    EXPECT_EQ(TheStatus().hp, 20);
    EXPECT_EQ(HandCount(), 2);
}

TEST_F(DropFeedbackTest, AnExplosiveOnTheUseAreaHitsEveryFaceUpZombieCountsTheDeadAndDrawsNoStrike) {
    Start(TestLevel(2), {}, 20, 5);
    CardBoard* tough = Deal(0, Zombie("Z-01", 9, 3), true);
    Deal(1, Zombie("Z-01", 6, 3), true);
    Deal(2, Zombie("Z-02", 2, 1), true); // a clown: a counted action would call a walker
    CardBoard* hidden = Deal(3, Zombie("Z-01", 2, 3), false);
    Settle();
    AddToHand("WE-02"); // a grenade: 6 to each
    const int killed = Save().zombiesKilled;
    std::vector<std::string> lines;
    engine::Log::sink = [&](const std::string&, const std::string& message) { lines.push_back(message); };
    Aim(0, AREA);
    EXPECT_EQ(UseHint(), "6 damage to 3 zombies, 2 kills");
    d().ClearPlayed();
    d().PointerUp();
    engine::Log::sink = nullptr;

    EXPECT_EQ(HandCount(), 0);
    EXPECT_EQ(tough->HP(), 3);
    EXPECT_EQ(SlidingTexts(tough->gameObject()), std::vector<std::string>{"-6"});
    EXPECT_EQ(TheBoard().cardSlots[1]->GetCard(), nullptr);
    EXPECT_EQ(TheBoard().cardSlots[2]->GetCard(), nullptr);
    EXPECT_EQ(TheBoard().cardSlots[3]->GetCard(), hidden) << "a face-down card is out of sight";
    EXPECT_FALSE(hidden->IsFaceUp());
    EXPECT_EQ(Save().zombiesKilled, killed + 2);
    // Thrown, not swung: no AV, no strike back, no walker called in.
    EXPECT_EQ(TheStatus().av, 5);
    EXPECT_EQ(TheStatus().hp, 20);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "explosive used"), 1);
    EXPECT_GE(d().PlayedCount("sfx/zombie_hit_1") + d().PlayedCount("sfx/zombie_hit_2"), 1);
    d().Advance(0.6f);
    int onBoard = 0;
    for (CardSlot* slot : TheBoard().cardSlots)
        onBoard += slot->GetCard() ? 1 : 0;
    EXPECT_EQ(onBoard, 2);
}

} // namespace talom::game::test
