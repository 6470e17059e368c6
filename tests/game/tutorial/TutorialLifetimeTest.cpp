// The tutorial coming and going: taken away mid-lesson, and built again with the scene.
#include "game/tutorial/TutorialFixture.h"

#include "game/data/Lessons.h"

namespace talom::game::test {

using Buttons = std::vector<std::string>;

class TutorialLifetimeTest : public TutorialFixture {
  protected:
    // Turns the first wave's crowbar over and reads its line: the lesson is under way.
    int FlipTheCrowbar() {
        std::vector<int> slots = SlotsWithCards();
        EXPECT_EQ(slots.size(), 1u);
        int slot = slots.empty() ? 0 : slots.front();
        FollowTap();
        d().Advance(0.3f);
        ReadDialogues();
        return slot;
    }
};

TEST_F(TutorialLifetimeTest, ATutorialTakenAwayMidLessonHearsNothingMoreAndGivesTheMenuBack) {
    EnterAsNewPlayer("Marta");
    ASSERT_TRUE(Lessons::Running());
    int slot = FlipTheCrowbar();
    ASSERT_EQ(TimesSaid("D-T01"), 1);
    ASSERT_TRUE(PointsAt(SlotTarget(slot)));

    GameObject::Destroy(TheBoard().gameObject()->GetComponent<Tutorial>());
    d().Step();
    EXPECT_FALSE(Lessons::Running());
    EXPECT_TRUE(Pointers().empty());
    EXPECT_EQ(Pressable(), (Buttons{"Exit", "Discard", "Journal", "Backpack"}));
    // Taking the card is a moment nobody hears now: no line, no hand, the way stays open.
    TapSlot(slot);
    d().Advance(0.5f);
    EXPECT_EQ(Hand().size(), 1u);
    EXPECT_FALSE(DialogueShowing());
    EXPECT_TRUE(Pointers().empty());
    EXPECT_EQ(Pressable(), (Buttons{"Exit", "Discard", "Journal", "Backpack"}));
}

TEST_F(TutorialLifetimeTest, TheSceneBuiltAgainMidLessonGuidesOnceAsTheFirstTime) {
    EnterAsNewPlayer("Marta");
    FlipTheCrowbar();
    ASSERT_EQ(TimesSaid("D-T01"), 1);

    // Back to the title: the scene goes away mid-lesson and is built again.
    driver.reset();
    EXPECT_FALSE(Lessons::Running());
    driver = std::make_unique<talom::test::Driver>();
    scene = SceneBuilder::Build({});
    said.clear();
    // The player is known now: the title greets them with what is new, and play goes
    // straight to the first wave.
    d().Tap("CanvasTitle/ReleaseNotes");
    d().Tap("CanvasTitle/Play");
    d().Advance(2.6f);
    ASSERT_TRUE(Lessons::Running());
    ASSERT_EQ(WaveLabel(), "1/10");
    int slot = FlipTheCrowbar();
    EXPECT_EQ(TimesSaid("D-T01"), 1);
    EXPECT_EQ(Pointers().size(), 1u);
    EXPECT_TRUE(PointsAt(SlotTarget(slot)));
    FollowTap();
    d().Advance(0.5f);
    ReadDialogues();
    EXPECT_EQ(TimesSaid("D-T02"), 1);
    EXPECT_EQ(Pointers().size(), 1u);
    EXPECT_TRUE(PointsAt("MenuBar/ExitSign"));
    EXPECT_EQ(Pressable(), Buttons{"Exit"});
}

} // namespace talom::game::test
