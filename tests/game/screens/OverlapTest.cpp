// Two timed things at once: a death on the exit's strike, a search still running when
// the exit is pressed, a blow in the second half of a flip, and the back key over open
// panels. Each is played through taps, drags and keys on the real scene.
#include "InRunFixture.h"

#include "engine/ui/EventSystem.h"
#include "game/data/SOSearchable.h"
#include "game/encounter/Exit.h"

namespace talom::game::test {
namespace {

using namespace engine;

class OverlapTest : public InRunFixture {
  protected:
    Exit& Sign() { return *d().Require("ExitSign")->GetComponent<Exit>(); }
    void PressExit() { d().Tap("ExitSign"); }
    CardBoard* SlotCard(int i) { return TheBoard().cardSlots[static_cast<std::size_t>(i)]->GetCard(); }
    int CardsOnBoard() {
        int n = 0;
        for (CardSlot* slot : TheBoard().cardSlots)
            n += slot->GetCard() ? 1 : 0;
        return n;
    }
    // True when a finger at the middle of the screen lands on the object or inside it.
    bool OnTop(const std::string& name) {
        GameObject* wanted = InRun(name);
        for (GameObject* o = EventSystem::Raycast(d().root(), {540, 960}); o; o = o->parent())
            if (o == wanted) return true;
        return false;
    }
    // A container that always finds the Fire Axe.
    std::shared_ptr<SOSearchable> SureContainer() {
        auto c = std::static_pointer_cast<SOSearchable>(Card("S-02")->Clone());
        c->cards = {Card("WM-08")};
        c->spawnChance = 100;
        c->isLockable = false;
        c->lockChance = 0;
        return c;
    }
};

// The strike of the exit's press kills: the death panel is the one thing on screen from
// that frame, whether the press ended the last wave (no rewards) or the wave before an
// event wave (no event); and the restart's next location opens as a fresh one.
TEST_F(OverlapTest, ADeathOnTheExitsStrikeEndsTheRunAtOnce) {
    struct Case {
        const char* what;
        int waves;
        int wave; // the wave the press ends
    };
    for (Case c : {Case{"the last wave", 1, 1}, Case{"the wave before the event", 3, 2}}) {
        SCOPED_TRACE(c.what);
        Start(TestLevel(c.waves), {}, 3 + 5 * (c.wave - 1));
        Settle();
        // The waves before: each press lets the zombie strike once, and the next is dealt.
        for (int w = 1; w <= c.wave; ++w) {
            for (CardSlot* slot : TheBoard().cardSlots)
                slot->RemoveCard();
            Deal(0, Zombie("Z-01", 5, 5), true);
            Settle(0.6f);
            ASSERT_TRUE(Sign().allowExit);
            if (w == c.wave) break;
            PressExit();
            d().Advance(1.0f);
        }
        ASSERT_TRUE(Sign().allowExit);
        d().ClearPlayed();

        PressExit();
        EXPECT_EQ(TheStatus().hp, 0);
        d().Advance(1.5f);
        EXPECT_TRUE(Showing("DeathPanel"));
        EXPECT_TRUE(OnTop("DeathPanel"));
        EXPECT_FALSE(Showing("LevelClearInfo"));
        EXPECT_FALSE(Showing("EventPanel"));
        // The wave ended with the strike: nothing was swept, advanced or dealt after it.
        EXPECT_EQ(TheBoard().levelData->GetCurrentWave(), c.wave);
        EXPECT_EQ(CardsOnBoard(), 1);
        EXPECT_EQ(d().PlayedCount("music/level_complete"), 0);

        d().Tap("DeathPanel");
        d().Advance(3.5f);
        ASSERT_TRUE(scene.map->activeSelf());
        ASSERT_FALSE(scene.inGame->activeSelf());
        // The map's word after a death, read to its end.
        for (int i = 0; i < 20 && d().IsShown("CanvasDialogue"); ++i) {
            d().Advance(0.55f);
            d().Tap("CanvasDialogue");
        }

        // The new campaign's first location: no panel of the old run, the lock free.
        Start(TestLevel(2), {"HL-01:1"});
        Settle();
        Deal(0, Card("WM-01"), false);
        Settle(0.6f);
        EXPECT_FALSE(Showing("LevelClearInfo"));
        EXPECT_FALSE(Showing("DeathPanel"));
        EXPECT_FALSE(GameManager::isBoardObstructed);
        EXPECT_FALSE(Sign().allowExit); // a face-down card keeps the way shut
        TapMenu("Backpack");
        EXPECT_TRUE(Gm().backpack->activeInHierarchy());
        TapMenu("Backpack");
        d().Advance(0.5f);
        EXPECT_EQ(d().PlayedCount("music/level_complete"), 0);
        // A fresh scene for the next case.
        TearDown();
        SetUp();
    }
}

// The exit waits for a search: it says so, the wave stays, and the find lands in its
// container's slot; the next press then ends the wave with every new card kept.
TEST_F(OverlapTest, TheExitRefusesWhileASearchRuns) {
    Start(TestLevel(3), {});
    Settle();
    Deal(3, SureContainer(), true);
    Deal(5, Card("HL-01"), true);
    Settle(0.6f);
    ASSERT_TRUE(Sign().allowExit);
    d().Tap("Target3");
    d().Advance(0.3f);
    PressExit();
    EXPECT_EQ(TheBoard().levelData->GetCurrentWave(), 1);
    EXPECT_EQ(SlidingTexts(InRun("ExitSign")), std::vector<std::string>{Exit::STILL_SEARCHING});
    d().Advance(2.0f);
    ASSERT_TRUE(SlotCard(3));
    EXPECT_EQ(SlotCard(3)->GetData()->id, "WM-08");
    EXPECT_EQ(TheBoard().levelData->GetCurrentWave(), 1);

    Gm().CheckIfBoardIsSafe();
    ASSERT_TRUE(Sign().allowExit);
    PressExit();
    EXPECT_EQ(TheBoard().levelData->GetCurrentWave(), 2);
    d().Advance(1.0f);
    int dealt = CardsOnBoard();
    EXPECT_GE(dealt, 3);
    d().Advance(2.5f);
    EXPECT_EQ(CardsOnBoard(), dealt);
}

// A zombie counts as face up from the middle of its flip: a blow then meets its real hit
// points (rolled at that moment), not an empty label.
TEST_F(OverlapTest, ABlowInTheSecondHalfOfAFlipMeetsTheZombiesRealHitPoints) {
    Start(TestLevel(2), {"WM-01:3"});
    Settle();
    ASSERT_EQ(HandCount(), 1);
    CardBoard* zombie = Deal(4, Zombie("Z-01", 9, 1), false);
    Settle(0.6f);
    const Vec2 grab = GrabPoint(0);
    d().Tap("Target4");
    for (int i = 0; i < 12 && !zombie->IsFaceUp(); ++i)
        d().Step();
    ASSERT_TRUE(zombie->IsFaceUp());
    ASSERT_TRUE(zombie->isFlipping);
    // A quick flick: picked up, over the zombie, let go, while the card still turns.
    d().PointerDown(grab);
    d().PointerMove(SlotCentre(4));
    d().PointerMove(SlotCentre(4));
    d().PointerUp();
    d().Advance(0.6f);
    ASSERT_EQ(SlotCard(4), zombie);
    EXPECT_EQ(zombie->HP(), 7);
    EXPECT_EQ(Save().zombiesKilled, 0);
}

// The back key closes the topmost open panel first and asks to quit only with nothing
// open; over the death panel it does nothing.
TEST_F(OverlapTest, TheBackKeyClosesTheTopmostPanelBeforeAskingToQuit) {
    Start(TestLevel(2), {"HL-01:1"}, 3);
    Settle();
    for (const char* button : {"Backpack", "Journal"}) {
        SCOPED_TRACE(button);
        GameObject* panel = std::string(button) == "Backpack" ? Gm().backpack : Gm().journal;
        TapMenu(button);
        ASSERT_TRUE(panel->activeInHierarchy());
        d().Press(Key::Escape);
        d().Advance(0.5f);
        EXPECT_FALSE(panel->activeInHierarchy());
        EXPECT_FALSE(d().IsShown("CanvasQuit"));
        EXPECT_FALSE(GameManager::isBoardObstructed);
    }
    d().Press(Key::Escape);
    EXPECT_TRUE(d().IsShown("CanvasQuit"));
    d().Press(Key::Escape);
    EXPECT_FALSE(d().IsShown("CanvasQuit"));

    Deal(0, Zombie("Z-01", 5, 5), true);
    Deal(1, Card("WM-01"), false);
    Settle(0.6f);
    d().Tap("Target1");
    d().Advance(1.5f);
    ASSERT_TRUE(Showing("DeathPanel"));
    d().Press(Key::Escape);
    d().Advance(0.5f);
    EXPECT_TRUE(Showing("DeathPanel"));
    EXPECT_FALSE(d().IsShown("CanvasQuit"));
}

} // namespace
} // namespace talom::game::test
