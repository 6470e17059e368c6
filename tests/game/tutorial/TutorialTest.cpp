// The guided first run, played through the real scene from the title to the map by
// following the hand pointer, and its lessons that need a closer look.
#include "game/history/RunHistory.h"
#include "game/tutorial/TutorialFixture.h"

#include "game/data/Globals.h"
#include "game/encounter/Status.h"
#include "game/screens/Menu.h"

namespace talom::game::test {

using Buttons = std::vector<std::string>;
const Buttons NONE{};
const Buttons EXIT{"Exit"};
const Buttons BACKPACK{"Backpack"};

class TutorialTest : public TutorialFixture {
  protected:
    // Leaves the wave by the exit button and checks that the next wave starts with every
    // menu button locked and no hand on screen.
    void LeaveWave(const std::string& nextLabel) {
        ASSERT_EQ(Pressable(), EXIT) << "leaving " << WaveLabel();
        TapMenu("Exit");
        d().Advance(0.8f);
        EXPECT_EQ(WaveLabel(), nextLabel);
        EXPECT_EQ(Pressable(), NONE) << "at the start of " << nextLabel;
        EXPECT_TRUE(Pointers().empty()) << "at the start of " << nextLabel;
        d().Advance(0.6f);
    }
    // The slot holding the one card of the board.
    int OnlyCard() {
        std::vector<int> slots = SlotsWithCards();
        EXPECT_EQ(slots.size(), 1u);
        return slots.empty() ? 0 : slots.front();
    }
};

TEST_F(TutorialTest, ANewPlayerIsGuidedFromTheTitleThroughTenWavesToTheMapOnAFreshRecord) {
    std::string clock = "2026-12-23T05:00:00Z";
    RunHistory::Clock = [&clock] { return clock; };
    EnterAsNewPlayer("Marta");
    const std::string id = Save().id;
    ASSERT_EQ(id.rfind("Marta_", 0), 0u);
    ASSERT_TRUE(Lessons::Running());
    ASSERT_EQ(WaveLabel(), "1/10");

    // 1: the hand taps the face-down crowbar; turned over, it is taken; then the exit.
    EXPECT_EQ(Pressable(), NONE);
    int slot = OnlyCard();
    EXPECT_TRUE(PointsAt(SlotTarget(slot)));
    FollowTap();
    d().Advance(0.3f);
    EXPECT_EQ(TimesSaid("D-T01"), 0);
    ReadDialogues();
    EXPECT_EQ(TimesSaid("D-T01"), 1);
    EXPECT_TRUE(PointsAt(SlotTarget(slot)));
    FollowTap();
    d().Advance(0.5f);
    ReadDialogues();
    EXPECT_EQ(TimesSaid("D-T02"), 1);
    ASSERT_EQ(Hand().size(), 1u);
    EXPECT_TRUE(PointsAt("MenuBar/ExitSign"));
    EXPECT_EQ(Pressable(), EXIT);
    LeaveWave("2/10");

    // 2: a walker; the hand drags the crowbar onto it.
    slot = OnlyCard();
    TapSlot(slot);
    ReadDialogues();
    EXPECT_EQ(TimesSaid("D-T03"), 1);
    EXPECT_EQ(Pressable(), NONE);
    ShownDrag drag = FollowDrag();
    EXPECT_EQ(drag.card, "WM-02");
    EXPECT_TRUE(SlotTarget(slot)->transform().Contains(drag.to));
    EXPECT_TRUE(SlotsWithCards().empty()) << "the walker is down";
    d().Advance(0.6f);
    ReadDialogues();
    EXPECT_EQ(TimesSaid("D-T04"), 1);
    LeaveWave("3/10");

    // 3: two weapons (looked at closely in its own test).
    TakeEverything();
    EXPECT_EQ(TimesSaid("D-T05"), 1);
    ASSERT_EQ(Hand().size(), 3u);
    LeaveWave("4/10");

    // 4: a walker that hits hard, struck twice with the first crowbar.
    slot = OnlyCard();
    TapSlot(slot);
    HitWith(0, slot);
    EXPECT_EQ(Pressable(), NONE);
    d().Advance(0.8f);
    ReadDialogues();
    EXPECT_EQ(TimesSaid("D-T06"), 1);
    HitWith(0, slot);
    d().Step();
    LeaveWave("5/10");

    // 5: a bandage, taken and used where the hand shows.
    slot = OnlyCard();
    TapSlot(slot);
    ReadDialogues();
    TapSlot(slot);
    ReadDialogues();
    EXPECT_EQ(TimesSaid("D-T07"), 1);
    EXPECT_EQ(TimesSaid("D-T08"), 1);
    EXPECT_EQ(Pressable(), NONE);
    drag = FollowDrag();
    EXPECT_EQ(drag.card, "HL-01") << "the bandage, not the first card of the hand";
    EXPECT_TRUE(InRun("Board")->transform().Contains(drag.to));
    EXPECT_EQ(Hand().size(), 3u) << "the bandage was used";
    LeaveWave("6/10");

    // 6: a revolver; taking it opens the way.
    TakeEverything();
    EXPECT_EQ(TimesSaid("D-T09"), 1);
    ASSERT_EQ(Hand().size(), 4u);
    EXPECT_EQ(HandCardId(3), "WR-01");
    LeaveWave("7/10");

    // 7: a tough walker; the hand drags the revolver (not the first card) onto it, twice.
    slot = OnlyCard();
    TapSlot(slot);
    ReadDialogues();
    EXPECT_EQ(TimesSaid("D-T10"), 1);
    drag = FollowDrag();
    EXPECT_EQ(drag.card, "WR-01") << "the revolver, not the first card of the hand";
    EXPECT_TRUE(Pointers().empty());
    d().Advance(0.6f);
    ReadDialogues();
    EXPECT_EQ(TimesSaid("D-T11"), 1);
    EXPECT_EQ(Pressable(), NONE);
    d().Drag(drag.from, drag.to, 12);
    d().Step(2);
    EXPECT_EQ(Hand().size(), 3u) << "the empty revolver is gone";
    LeaveWave("8/10");

    // 8: the backpack: open it, take the shot, close it, use the shot.
    ReadDialogues();
    EXPECT_EQ(TimesSaid("D-T12"), 1);
    EXPECT_EQ(Pressable(), BACKPACK);
    EXPECT_TRUE(PointsAt("MenuBar/Backpack"));
    FollowTap();
    d().Advance(0.5f);
    EXPECT_TRUE(PointsAt("BackpackSlot0"));
    EXPECT_EQ(Pressable(), NONE);
    FollowTap();
    d().Advance(0.6f);
    EXPECT_EQ(HandCardId(Hand().size() - 1), "SYR-01");
    EXPECT_TRUE(PointsAt("MenuBar/Backpack"));
    EXPECT_EQ(Pressable(), BACKPACK);
    FollowTap();
    d().Advance(0.4f);
    ReadDialogues();
    EXPECT_EQ(TimesSaid("D-T13"), 1);
    EXPECT_EQ(Pressable(), NONE);
    drag = FollowDrag();
    EXPECT_EQ(drag.card, "SYR-01");
    EXPECT_EQ(Hand().size(), 3u) << "the shot was used";
    LeaveWave("9/10");

    // 9: four weapons; the fourth sends the player to the backpack to store four.
    TakeEverything();
    EXPECT_EQ(TimesSaid("D-T14"), 1);
    EXPECT_EQ(Pressable(), BACKPACK);
    EXPECT_TRUE(PointsAt("MenuBar/Backpack"));
    FollowTap();
    d().Advance(0.4f);
    ReadDialogues();
    EXPECT_EQ(TimesSaid("D-T15"), 1);
    for (int stored = 0; stored < 4; ++stored)
        FollowDrag();
    EXPECT_EQ(GameManager::Instance->GetBackpackCardsCount(), 4);
    EXPECT_TRUE(PointsAt("MenuBar/Backpack"));
    FollowTap();
    d().Advance(0.7f);
    ReadDialogues();
    EXPECT_EQ(TimesSaid("D-T16"), 1);
    EXPECT_TRUE(PointsAt("MenuBar/ExitSign"));
    LeaveWave("10/10");

    // 10: nothing left but to walk on; every button is back.
    EXPECT_EQ(Pressable(), (Buttons{"Exit", "Discard", "Journal", "Backpack"}));
    EXPECT_TRUE(PointsAt("MenuBar/ExitSign"));
    TapMenu("Exit");
    d().Advance(1.2f);
    EXPECT_EQ(WaveLabel(), "Cleared");
    ReadDialogues();
    EXPECT_EQ(TimesSaid("D-T17"), 1);
    // Leaving before the rewards are closed would end nothing: the record is untouched.
    EXPECT_FALSE(FileRecord().isTutorialDone);
    d().Tap(talom::test::Driver::CentreOf(InRun("LevelClearInfo")));
    d().Advance(0.5f);
    EXPECT_TRUE(PointsAt("MenuBar/ExitSign"));
    EXPECT_EQ(Pressable(), EXIT);
    clock = "2026-12-23T05:20:00Z";
    FollowTap();
    d().Advance(2.6f);

    // The map, on a fresh record that keeps who the player is.
    EXPECT_TRUE(scene.map->activeInHierarchy());
    EXPECT_FALSE(scene.inGame->activeInHierarchy());
    SaveData file = FileRecord();
    SaveData fresh = Globals::FreshSaveData();
    EXPECT_EQ(file.id, id);
    EXPECT_EQ(file.name, "Marta");
    EXPECT_TRUE(file.isTutorialDone);
    EXPECT_EQ(file.deck, fresh.deck);
    EXPECT_EQ(file.money, fresh.money);
    EXPECT_EQ(file.mapLevel, fresh.mapLevel);
    EXPECT_FALSE(file.allowRest);
    EXPECT_EQ(Save().id, id);
    EXPECT_TRUE(Save().isTutorialDone);
    EXPECT_FALSE(Lessons::Running());
    EXPECT_TRUE(Pointers().empty());
    // The first real campaign begins as the practice ends; the practice is not a run.
    ASSERT_TRUE(RunHistory::Instance);
    EXPECT_EQ(RunHistory::Instance->CampaignStarted(), "2026-12-23T05:20:00Z");
    EXPECT_TRUE(RunHistory::Instance->Runs().empty());
}

TEST_F(TutorialTest, InWaveThreeTheWayOpensOnlyWithTheSecondCardAndEnergyIsExplainedOnce) {
    StartAtWave(3);
    std::vector<int> slots = SlotsWithCards();
    ASSERT_EQ(slots.size(), 2u);
    TapSlot(slots[0]);
    d().Advance(0.2f);
    ReadDialogues();
    EXPECT_EQ(TimesSaid("D-T05"), 1);
    TapSlot(slots[0]);
    EXPECT_EQ(Pressable(), NONE);
    // Neither the dimmed button nor the sign beside it lets the player out, or explains.
    TapMenu("Exit");
    d().Tap("ExitSign");
    d().Advance(0.6f);
    EXPECT_EQ(WaveLabel(), "3/10");
    EXPECT_FALSE(InRun("ExitInfo")->activeSelf());
    TapSlot(slots[1]);
    d().Advance(0.2f);
    EXPECT_FALSE(DialogueShowing());
    EXPECT_EQ(TimesSaid("D-T05"), 1);
    EXPECT_EQ(Pressable(), NONE);
    TapSlot(slots[1]);
    EXPECT_EQ(Pressable(), EXIT);
    d().Tap("ExitSign");
    d().Advance(0.8f);
    EXPECT_EQ(WaveLabel(), "4/10");
}

TEST_F(TutorialTest, ALineThatComesWhileAnotherIsUpWaitsItsTurnAndIsReadWhole) {
    StartAtWave(1);
    int slot = OnlyCard();
    GameObject* target = SlotTarget(slot);
    // Turned over and taken at once: the crowbar's line is still to come when it is taken.
    d().Tap(talom::test::Driver::CentreOf(target));
    CardBoard* card = TheBoard().cardSlots[slot]->GetCard();
    for (int frame = 0; frame < 30 && (card->isFlipping || !card->IsFaceUp()); ++frame)
        d().Step();
    ASSERT_FALSE(DialogueShowing());
    d().Tap(talom::test::Driver::CentreOf(target));
    ASSERT_EQ(Hand().size(), 1u);
    d().Advance(0.6f);
    ReadDialogues();
    EXPECT_EQ(said, (std::vector<std::string>{
                        FirstLine("D-T01"), Database::Instance->GetDialogue("D-T01")->dialogues[1],
                        FirstLine("D-T02"), Database::Instance->GetDialogue("D-T02")->dialogues[1]}));
}

TEST_F(TutorialTest, AWalkerFelledAtTheFirstBlowInWaveFourStillOpensTheWay) {
    StartAtWave(4, {"WM-03"}); // the hammer hits 3, the walker has 3
    int slot = OnlyCard();
    TapSlot(slot);
    HitWith(0, slot);
    ASSERT_TRUE(SlotsWithCards().empty());
    d().Advance(0.8f);
    ReadDialogues();
    EXPECT_EQ(TimesSaid("D-T06"), 1);
    EXPECT_EQ(Pressable(), EXIT);
}

TEST_F(TutorialTest, AnUnhurtPlayerKeepsTheBandageInWaveFiveAndTheWayOpens) {
    StartAtWave(5, {"WM-02"});
    Status::AddHp(20);
    ASSERT_EQ(Status::GetStats()[0], Status::GetLimits()[0]);
    int slot = OnlyCard();
    TapSlot(slot);
    ReadDialogues();
    TapSlot(slot);
    d().Advance(0.6f);
    ReadDialogues();
    EXPECT_EQ(TimesSaid("D-T08"), 1);
    EXPECT_TRUE(Pointers().empty()) << "no drag toward a use that would be refused";
    EXPECT_EQ(Pressable(), EXIT);
    ASSERT_EQ(Hand().size(), 2u);
    EXPECT_EQ(HandCardId(1), "HL-01");
}

TEST_F(TutorialTest, InWaveEightClosingTheBackpackWithoutTheShotLeadsBackToIt) {
    StartAtWave(8, {"WM-02"});
    ReadDialogues();
    FollowTap(); // open
    d().Advance(0.5f);
    ASSERT_TRUE(PointsAt("BackpackSlot0"));
    d().Tap(talom::test::Driver::CentreOf(Gm().backpack->FindDeep("Close")));
    d().Advance(0.6f);
    EXPECT_FALSE(DialogueShowing()) << "no word about using a shot the player does not have";
    EXPECT_EQ(Pressable(), BACKPACK);
    EXPECT_TRUE(PointsAt("MenuBar/Backpack"));
    // The lesson starts over.
    FollowTap();
    d().Advance(0.5f);
    EXPECT_TRUE(PointsAt("BackpackSlot0"));
    FollowTap();
    d().Advance(0.6f);
    EXPECT_EQ(HandCardId(1), "SYR-01");
}

TEST_F(TutorialTest,
       InWaveNineThreeStoredCardsKeepGuidingTheFourthSendsToTheButtonAndTakingOneOutGuidesAgain) {
    StartAtWave(9, {"WM-02", "WM-03"});
    TakeEverything();
    ASSERT_EQ(Hand().size(), 6u);
    EXPECT_EQ(TimesSaid("D-T14"), 1);
    FollowTap(); // the backpack
    d().Advance(0.4f);
    ReadDialogues();
    for (int stored = 1; stored <= 3; ++stored) {
        FollowDrag();
        EXPECT_EQ(GameManager::Instance->GetBackpackCardsCount(), stored);
        EXPECT_TRUE(WatchDrag().shown) << "after " << stored << " stored";
        EXPECT_EQ(Pressable(), NONE);
    }
    FollowDrag();
    EXPECT_EQ(GameManager::Instance->GetBackpackCardsCount(), 4);
    EXPECT_TRUE(PointsAt("MenuBar/Backpack"));
    EXPECT_EQ(Pressable(), BACKPACK);
    // One taken back out: three stored again, and the drag is shown again.
    d().Tap(talom::test::Driver::CentreOf(InRun("BackpackSlot0")));
    d().Advance(0.6f);
    EXPECT_EQ(GameManager::Instance->GetBackpackCardsCount(), 3);
    EXPECT_EQ(Pressable(), NONE);
    EXPECT_TRUE(WatchDrag().shown);
    FollowDrag();
    EXPECT_TRUE(PointsAt("MenuBar/Backpack"));
}

TEST_F(TutorialTest, AHandThatCannotTakeTheFourthCardStartsTheStoringLessonAtTheThird) {
    StartAtWave(9, {"WM-02", "WM-02", "WM-03", "WR-01"});
    std::vector<int> slots = SlotsWithCards();
    ASSERT_EQ(slots.size(), 4u);
    for (int i : slots)
        TapSlot(i);
    for (int i = 0; i < 3; ++i)
        TapSlot(slots[i]);
    ASSERT_EQ(Hand().size(), 7u);
    ReadDialogues();
    EXPECT_EQ(TimesSaid("D-T14"), 1);
    EXPECT_EQ(Pressable(), BACKPACK);
    EXPECT_TRUE(PointsAt("MenuBar/Backpack"));
}

TEST_F(TutorialTest, LeavingTheBoardBeforeTheRewardsAreClosedEndsNothing) {
    EnterAsNewPlayer("Marta");
    const std::string before = *engine::Files::ReadAllText(Persistence::SaveFile());
    int slot = OnlyCard();
    TapSlot(slot);
    ReadDialogues();
    TapSlot(slot);
    ReadDialogues();
    ASSERT_EQ(Hand().size(), 1u);
    // The in-run screen goes away mid-lesson (as any screen change takes it away).
    Gm().ShowCanvasInGame(false, false);
    d().Step();
    EXPECT_EQ(*engine::Files::ReadAllText(Persistence::SaveFile()), before);
    EXPECT_FALSE(Save().isTutorialDone);
    EXPECT_EQ(Save().name, "Marta");
    EXPECT_FALSE(Lessons::Running());
    EXPECT_TRUE(Pointers().empty());
}

TEST_F(TutorialTest, OnceTheTutorialIsDoneItSwitchesItselfOffAndLocationsPlayFreely) {
    Save().name = "Marta";
    Save().isTutorialDone = true;
    SceneBuilder::StartLocation(scene, SceneBuilder::FindLocation(""));
    d().Advance(1.5f);
    auto* tutorial = TheBoard().gameObject()->GetComponent<Tutorial>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(tutorial->enabled());
    EXPECT_FALSE(Lessons::Running());
    EXPECT_TRUE(Pointers().empty());
    EXPECT_EQ(Pressable(), (Buttons{"Exit", "Discard", "Journal", "Backpack"}));
    // Leaving and coming back changes nothing.
    Gm().ShowCanvasInGame(false, false);
    d().Step();
    SceneBuilder::StartLocation(scene, SceneBuilder::FindLocation(""));
    d().Advance(1.5f);
    EXPECT_FALSE(Lessons::Running());
}

} // namespace talom::game::test
