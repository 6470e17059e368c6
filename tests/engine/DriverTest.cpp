// The test driver itself: names, aim, frame counts and what it does in each frame.
#include "support/Driver.h"
#include "Probe.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace talom::test;
using Lines = std::vector<std::string>;

namespace {
// Members are built in this order and destroyed in reverse: the journal outlives the driver, so
// probes can still log during the teardown, and the layer is made only once the driver is there.
class DriverBasics : public ::testing::Test {
  protected:
    Journal j;
    Driver d;
    GameObject* layer = Layer("Canvas");
};
} // namespace

TEST_F(DriverBasics, FindsByPathThenByNameAnywhere) {
    GameObject* board = GameObject::Create("Board", layer);
    GameObject* slot = GameObject::Create("Slot3", board);
    GameObject* other = GameObject::Create("Slot3", layer); // same name, elsewhere
    EXPECT_EQ(d.Find("Canvas/Board/Slot3"), slot);
    EXPECT_EQ(d.Find("Canvas/Slot3"), other);
    // Board is the layer's first child, so the search goes down into it before it reaches the
    // Slot3 beside it.
    EXPECT_EQ(d.Find("Slot3"), slot) << "depth first: the first one met";
    EXPECT_EQ(d.Find("Canvas/Nope/Slot3"), nullptr) << "a path that misses does not fall back to the name";
    EXPECT_EQ(d.Find("Nope"), nullptr);
    // Find answers null for a miss, but a tap throws, so a wrong name fails the test instead of
    // tapping nothing.
    EXPECT_THROW(d.Tap("Nope"), std::runtime_error);
    board->SetActive(false);
    EXPECT_FALSE(d.IsShown("Canvas/Board/Slot3"));
    EXPECT_TRUE(d.IsShown("Canvas/Slot3"));
    EXPECT_THROW(d.Tap("Canvas/Board/Slot3"), std::runtime_error) << "a hidden object cannot be tapped";
}

TEST_F(DriverBasics, ReadsWhatALabelSays) {
    GameObject* money = GameObject::Create("Money", layer);
    GameObject* label = GameObject::Create("Label", money);
    label->AddComponent<Text>()->text = "<color=#FFCC9D>$12</color>";
    // The colour tags are dropped and only the visible text is returned, here from a child of the
    // named object.
    EXPECT_EQ(d.TextOf("Money"), "$12");
    EXPECT_EQ(d.TextOf("Label"), "$12");
    EXPECT_EQ(d.TextOf("Canvas"), "$12") << "found below";
    GameObject::Create("Empty", layer);
    EXPECT_THROW(d.TextOf("Empty"), std::runtime_error);
}

TEST_F(DriverBasics, AimsAtTheCentreOfNestedRotatedRectangles) {
    GameObject* hand = GameObject::Create("Hand", layer);
    hand->transform().localPosition = {540, 300};
    hand->transform().localRotation = 90;
    GameObject* card = Box("Card", hand, {100, 0}, {80, 120});
    // With the pivot in the corner the card spans (100, 0) to (180, 120) in the hand, so its
    // centre is (100 + 40, 0 + 60) = (140, 60).
    card->transform().pivot = {0, 0}; // its centre is off its pivot
    Vec2 c = d.CentreOf("Card");
    // Rotated a quarter turn: the card's local (140, 60) lands at (540 - 60, 300 + 140).
    EXPECT_NEAR(c.x, 480, 1e-3);
    EXPECT_NEAR(c.y, 440, 1e-3);
    card->AddComponent<Probe>(j, "card");
    j.Clear();
    // The click arriving shows that hit testing agrees with CentreOf about the rotated card.
    d.Tap("Card");
    EXPECT_EQ(j.Only("card.c"), (Lines{"card.click"}));
}

TEST_F(DriverBasics, EachInputRunsItsFrameAndAdvanceCountsWholeFrames) {
    long start = d.Frame();
    d.Tap(Vec2{1, 1});
    // One frame for the press and one for the release.
    EXPECT_EQ(d.Frame(), start + 2);
    d.Drag(Vec2{1, 1}, Vec2{9, 9}, 4);
    EXPECT_EQ(d.Frame(), start + 2 + 6) << "down, four moves, up";
    d.Press(Key::Escape);
    d.Type("x");
    EXPECT_EQ(d.Frame(), start + 11);
    d.Advance(1);
    // A second is 60 frames, so 0.01 s is 0.6 of a frame and is rounded up to one below.
    EXPECT_EQ(d.Frame(), start + 71);
    d.Advance(0.01f);
    EXPECT_EQ(d.Frame(), start + 72) << "part of a frame is a whole frame";
    d.Advance(0);
    EXPECT_EQ(d.Frame(), start + 72);
}

TEST_F(DriverBasics, DragPassesThroughEveryPointOnTheWay) {
    std::vector<Vec2> seen;
    // Only OnDrag positions are kept, so the press at the start point does not appear in the list.
    struct Follow : Component, IPointerDownHandler, IDragHandler {
        std::vector<Vec2>* seen;
        void OnPointerDown(const PointerEventData&) override {}
        void OnDrag(const PointerEventData& e) override { seen->push_back(e.position); }
    };
    GameObject* card = Box("Card", layer, {100, 100});
    card->AddComponent<Follow>()->seen = &seen;
    d.Drag(Vec2{100, 100}, Vec2{500, 900}, 4);
    // Four moves split the way into steps of (400 / 4, 800 / 4) = (100, 200), and the last one
    // lands exactly on the end point.
    EXPECT_EQ(seen, (std::vector<Vec2>{{200, 300}, {300, 500}, {400, 700}, {500, 900}}));
}
