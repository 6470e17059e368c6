// The hand: drawing at the start of a location, the fan's places and angles, the limit of
// seven, closing the fan after a discard, and the press gate while a card flies back.
#include "game/screens/InRunFixture.h"

#include "game/inventory/Backpack.h"

#include <algorithm>
#include <cmath>

namespace talom::game::test {

class HandTest : public InRunFixture {
  protected:
    // A location with an empty board and these cards in the hand, landed.
    void FullFan(std::initializer_list<const char*> ids) {
        Start(TestLevel(2), {});
        Settle();
        for (const char* id : ids)
            AddToHand(id);
        Settle(0.5f);
    }
    struct Box {
        engine::Vec2 lo, hi;
        bool Overlaps(const Box& o) const {
            return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
        }
    };
    // The canvas box around an object's turned and scaled rectangle.
    static Box BoxOf(const engine::GameObject* o) {
        const engine::RectTransform& r = o->transform();
        engine::Affine m = r.LocalToWorld();
        engine::Vec2 a = r.RectMin(), b = r.RectMax();
        Box out{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (engine::Vec2 c : {a, b, engine::Vec2(a.x, b.y), engine::Vec2(b.x, a.y)}) {
            engine::Vec2 p = m.Apply(c);
            out.lo = {std::min(out.lo.x, p.x), std::min(out.lo.y, p.y)};
            out.hi = {std::max(out.hi.x, p.x), std::max(out.hi.y, p.y)};
        }
        return out;
    }
    // Points spread over an object's own rectangle (its corners pulled in a little, and
    // its middle), in canvas units.
    static std::vector<engine::Vec2> PointsOf(const engine::GameObject* o) {
        const engine::RectTransform& r = o->transform();
        engine::Affine m = r.LocalToWorld();
        engine::Vec2 a = r.RectMin(), b = r.RectMax();
        std::vector<engine::Vec2> out;
        for (float u : {0.1f, 0.5f, 0.9f})
            for (float v : {0.2f, 0.5f, 0.8f})
                out.push_back(m.Apply({a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * v}));
        return out;
    }
    // True when every point of the object is on screen and its card is the topmost thing
    // the pointer would find there: no other card covers it.
    ::testing::AssertionResult InSight(const engine::GameObject* part, const engine::GameObject* card) {
        for (engine::Vec2 p : PointsOf(part)) {
            if (p.x < 0 || p.x > 1080 || p.y < 0 || p.y > 1920)
                return ::testing::AssertionFailure() << part->name << " off screen at " << p.x << "," << p.y;
            engine::GameObject* top = engine::EventSystem::Raycast(d().root(), p);
            bool own = false;
            for (engine::GameObject* o = top; o; o = o->parent())
                own = own || o == card;
            if (!own)
                return ::testing::AssertionFailure() << part->name << " covered at " << p.x << "," << p.y
                                                     << " by " << (top ? top->name : "none");
        }
        return ::testing::AssertionSuccess();
    }
    std::vector<float> RestingX() {
        std::vector<float> xs;
        for (CardHand* c : Hand())
            xs.push_back(c->position.x);
        return xs;
    }
    std::vector<float> RestingAngles() {
        std::vector<float> out;
        for (CardHand* c : Hand())
            out.push_back(c->rotation.z);
        return out;
    }
    void ExpectFan(const std::vector<float>& xs, const std::vector<float>& angles) {
        ASSERT_EQ(HandCount(), static_cast<int>(xs.size()));
        for (std::size_t i = 0; i < xs.size(); ++i) {
            CardHand* c = Hand()[i];
            EXPECT_FLOAT_EQ(c->position.x, xs[i]) << "card " << i;

            EXPECT_NEAR(c->transform().position().x, xs[i], 0.01f) << "card " << i;
            EXPECT_NEAR(c->transform().position().y, 0, 0.01f) << "card " << i;
            if (!angles.empty()) { // only fans of more than one card lean
                EXPECT_FLOAT_EQ(c->rotation.z, angles[i]) << "card " << i;
                EXPECT_NEAR(c->transform().localRotation, angles[i], 0.01f) << "card " << i;
            }
        }
    }
};

TEST_F(HandTest, FourCardsAreDrawnOneAfterAnotherEachAfterThePreviousLanded) {
    Start(TestLevel(2), {"WM-01:4", "WM-02:5", "HL-01:1", "HL-02:1", "WR-01:6"});
    // Count the hand frame by frame: it never grows by two at once, and a new card only
    // joins once the previous one has stopped moving.
    int last = HandCount();
    int landedFrames = 0;
    for (int frame = 0; frame < 240; ++frame) {
        d().Step();
        int now = HandCount();
        ASSERT_LE(now - last, 1) << "frame " << frame;
        if (now > last && last > 0) {
            EXPECT_GE(landedFrames, 1) << "a card joined before the previous one landed";
        }
        landedFrames = HandCards::allowDraw ? landedFrames + 1 : 0;
        last = now;
    }
    EXPECT_EQ(HandCount(), 4);
    EXPECT_EQ(Gm().GetBackpackCardsCount(), 1);
    EXPECT_EQ(d().PlayedCount("sfx/card_draw"), 4);
}

TEST_F(HandTest, NothingIsDrawnAtTheTraderOrAtHome) {
    Start(TestLevel(1, "Trader"), {"WM-01:4", "WM-02:5", "HL-01:1", "HL-02:1"});
    Settle();
    EXPECT_EQ(HandCount(), 0);
    EXPECT_EQ(Gm().GetBackpackCardsCount(), 4);
    AddToHand("WM-03"); // bought at the trader

    Gm().ShowCanvasInGame(false, false);
    d().Step();
    EXPECT_TRUE(HandCards::Cards().empty()); // a hidden hand hands out no views
    EXPECT_FALSE(HandCards::allowDraw);
    Gm().ShowCanvasInGame(true, true);
    Settle();
    EXPECT_EQ(HandCount(), 0);
    EXPECT_EQ(TextOf("AreaName"), "HOME");
    EXPECT_EQ(TextOf("AreaWave"), "N/A");
}

TEST_F(HandTest, AnEmptyBackpackDrawsNothing) {
    Start(TestLevel(2), {});
    Settle();
    EXPECT_EQ(HandCount(), 0);
    EXPECT_TRUE(HandCards::allowDraw);
}

TEST_F(HandTest, TheFanCentresOnTheHandAreaAndSevenCardsLeanFromTwentyToMinusTwenty) {
    Start(TestLevel(2), {});
    Settle();
    AddToHand("WM-01");
    ExpectFan({540}, {});
    AddToHand("WM-02");
    ExpectFan({480, 600}, {});
    AddToHand("WM-03");
    ExpectFan({420, 540, 660}, {});
    for (const char* id : {"HL-01", "HL-02", "HL-03", "HL-04"})
        AddToHand(id);
    ExpectFan({180, 300, 420, 540, 660, 780, 900}, {20, 13, 7, 0, -7, -13, -20});
    EXPECT_TRUE(HandCards::IsHandMax());
}

TEST_F(HandTest, AnEighthCardIsRefusedAndTheHandIsUnchanged) {
    Start(TestLevel(2), {});
    Settle();
    for (const char* id : {"WM-01", "WM-02", "WM-03", "HL-01", "HL-02", "HL-03", "HL-04"})
        AddToHand(id);
    std::vector<CardHand*> before = Hand();
    EXPECT_FALSE(HandCards::AddToHand(Card("HL-05"), {540, 960}));
    d().Advance(0.5f);
    EXPECT_EQ(Hand(), before);
    ExpectFan({180, 300, 420, 540, 660, 780, 900}, {20, 13, 7, 0, -7, -13, -20});
    // The refusal the callers show.
    HandCards::Shake();
    d().Step();
    EXPECT_EQ(SlidingTexts(d().Require("HandCards")), std::vector<std::string>{"Hands Full!"});
    EXPECT_EQ(d().PlayedCount("sfx/ui_invalid"), 1);
}

TEST_F(HandTest, DiscardingTheMiddleOfFiveClosesTheGapAndReFansForFour) {
    Start(TestLevel(2), {});
    Settle();
    for (const char* id : {"WM-01", "WM-02", "WM-03", "HL-01", "HL-02"})
        AddToHand(id);
    ExpectFan({300, 420, 540, 660, 780}, {});
    std::vector<CardHand*> before = Hand();
    HandCards::Discard(before[2]);
    d().Advance(0.5f);
    ASSERT_EQ(HandCount(), 4);
    EXPECT_EQ(Hand()[1], before[1]);
    EXPECT_EQ(Hand()[2], before[3]);
    // 20 * 4 / 7 degrees at the edges, a third of that inside, rounded.
    ExpectFan({360, 480, 600, 720}, {11, 4, -4, -11});
    // A card that is not in the hand, and none at all, change nothing.
    engine::GameObject* stray = engine::GameObject::Instantiate(Gm().cardTemplate, d().root());
    HandCards::Discard(nullptr);
    HandCards::Discard(stray->GetComponent<CardHand>());
    d().Step();
    EXPECT_EQ(HandCount(), 4);
}

TEST_F(HandTest, AHeldCardFollowsThePointerAndDrawsAboveTheOthersUntilReleased) {
    Start(TestLevel(2), {});
    Settle();
    for (const char* id : {"WM-01", "WM-02", "WM-03"})
        AddToHand(id);
    CardHand* held = Hand()[0];
    d().PointerDown(GrabPoint(0));
    EXPECT_EQ(HandCards::cardDragging.get(), held);
    EXPECT_TRUE(held->canvas->overrideSorting);
    d().Advance(0.1f);
    EXPECT_FLOAT_EQ(held->transform().localScale.x, CardHand::HELD_SCALE);
    EXPECT_FALSE(held->canvas->receivesRaycasts);
    EXPECT_FLOAT_EQ(held->transform().localRotation, 0);
    d().PointerMove(engine::Vec2(700, 300));
    // Over the hand, the same frame the pointer moved, the card is under it.
    EXPECT_EQ(held->transform().position(), engine::Vec2(700, 300));
    // Over the board it rides beside the column under the finger, towards the middle,
    // clear of the card under the finger (a slot is 280 wide; the held card 308).
    d().PointerMove(engine::Vec2(710, 1300));
    d().Step(30);
    engine::Vec2 at = held->transform().position();
    EXPECT_NEAR(at.x, SlotCentre(4).x, 1);
    EXPECT_NEAR(at.y, 1300 + CardHand::AIM_UP, 1);
    EXPECT_GE(std::abs(at.x - SlotCentre(5).x), 140 + 154);
    // Over the middle column, beside it on the side the finger leans to.
    d().PointerMove(engine::Vec2(500, 1000));
    d().Step(30);
    EXPECT_NEAR(held->transform().position().x, SlotCentre(3).x, 1);
    d().PointerMove(engine::Vec2(300, 1300));
    d().Step(30);
    EXPECT_NEAR(held->transform().position().x, SlotCentre(4).x, 1);
    d().PointerUp();
    // Released over nothing: it is let go at the end of the frame and flies home.
    EXPECT_EQ(HandCards::cardDragging.get(), nullptr);
    EXPECT_FALSE(held->canvas->overrideSorting);
    EXPECT_FALSE(HandCards::allowDraw);
    d().Advance(0.25f);
    EXPECT_GT(held->transform().position().y, 10);
    d().Advance(0.35f);
    EXPECT_TRUE(HandCards::allowDraw);
    EXPECT_FLOAT_EQ(held->transform().localScale.x, CardHand::REST_SCALE);
    EXPECT_EQ(HandCount(), 3);
    ExpectFan({420, 540, 660}, {9, 0, -9});
}

TEST_F(HandTest, ClearingTheHandFadesEveryCardOutAndStartsTheFanAfresh) {
    Start(TestLevel(2), {});
    Settle();
    for (const char* id : {"WM-01", "WM-02", "WM-03"})
        AddToHand(id);
    HandCards::Clear();
    EXPECT_EQ(HandCount(), 0);
    d().Advance(0.6f);
    EXPECT_EQ(d().Require("CardsArea")->childCount(), 0);
    AddToHand("HL-01");
    ExpectFan({540}, {});
}

TEST_F(HandTest, APressWhileACardFliesBackIsIgnored) {
    Start(TestLevel(2), {});
    Settle();
    for (const char* id : {"WM-01", "WM-02", "WM-03"})
        AddToHand(id);
    d().Drag(GrabPoint(2), engine::Vec2(540, 1500), 4);
    ASSERT_FALSE(HandCards::allowDraw);
    CardHand* other = Hand()[0];
    engine::Vec2 grab = GrabPoint(0);
    d().PointerDown(grab);
    d().PointerMove(engine::Vec2(300, 1200));
    EXPECT_EQ(HandCards::cardDragging.get(), nullptr);
    EXPECT_FALSE(other->isDragging);
    EXPECT_NE(other->transform().position(), engine::Vec2(300, 1200));
    d().PointerUp();
    d().Advance(0.6f);
    ExpectFan({420, 540, 660}, {9, 0, -9});
}

TEST_F(HandTest, AMeleeWeaponNeverUsedShowsItsFullDurabilityAndTheCopyKeepsTheCount) {
    Start(TestLevel(2), {});
    Settle();
    auto fresh = std::static_pointer_cast<SOWeaponMelee>(Card("WM-02")->Clone()); // damage 2, durability 5
    fresh->currentDurability = 0;
    ASSERT_TRUE(HandCards::AddToHand(fresh, {540, 960}));
    d().Advance(0.5f);
    CardHand* card = Hand()[0];
    EXPECT_EQ(card->Value(), 2);
    EXPECT_EQ(card->UsageCount(), 5);
    auto copy = std::static_pointer_cast<SOWeaponMelee>(card->data);
    EXPECT_NE(copy, fresh); // the hand holds its own copy
    EXPECT_EQ(copy->currentDurability, 5);
    card->SetUsageCount(4);
    EXPECT_EQ(copy->currentDurability, 4);
    EXPECT_EQ(fresh->currentDurability, 0);
    EXPECT_EQ(std::static_pointer_cast<SOWeaponMelee>(Card("WM-02"))->currentDurability, 5);
}

// A full fan: every card shows its name on its spine, and its damage and its uses, on
// screen and uncovered by the card to its right, whatever its kind.
TEST_F(HandTest, EveryCardOfAFullFanShowsItsNameAndBothNumbers) {
    FullFan({"WR-03", "WM-01", "HL-05", "SYR-01", "WE-03", "WM-05", "WR-04"});
    ASSERT_EQ(HandCount(), 7);
    for (CardHand* c : Hand()) {
        engine::GameObject* card = c->gameObject();
        engine::GameObject* spine = card->Find("NamePanel/Spine");
        ASSERT_NE(spine, nullptr);
        EXPECT_TRUE(spine->activeInHierarchy()) << c->data->id;
        EXPECT_EQ(spine->GetComponent<engine::Text>()->text, c->data->name);
        EXPECT_FALSE(card->Find("NamePanel/Name")->activeInHierarchy()) << c->data->id;
        // 36 canvas units or more at the fan's scale (the longest names shrink a little).
        EXPECT_GE(spine->GetComponent<engine::Text>()->fontSize * CardHand::REST_SCALE, 36.f);
        EXPECT_TRUE(InSight(spine, card)) << c->data->id;
        EXPECT_TRUE(InSight(card->Find("HandInfo/Value"), card)) << c->data->id;
        EXPECT_FALSE(c->value->text.empty());
        if (c->data->id.rfind("WM-", 0) == 0 || c->data->id.rfind("WR-", 0) == 0) {
            EXPECT_TRUE(InSight(card->Find("HandInfo/Uses"), card)) << c->data->id;
        }
        EXPECT_GE(c->value->fontSize * CardHand::REST_SCALE, 36.f);
    }
}

// Aimed over the board, the held card rides beside the finger: never over the numbers of
// the card aimed at, never into the header, in every row and column.
TEST_F(HandTest, TheHeldCardKeepsTheTargetsNumbersAndTheHeaderInSight) {
    Start(TestLevel(2), {});
    Settle();
    for (int i = 0; i < 9; ++i)
        Deal(i, Card("Z-01"), true);
    AddToHand("WM-01");
    AddToHand("WM-02");
    Settle(0.5f);
    CardHand* held = Hand()[0];
    Box header = BoxOf(InRun("Header"));
    for (int slot = 0; slot < 9; ++slot) {
        d().PointerDown(GrabPoint(0));
        // The finger on the slot, and on its upper corners, where the numbers are.
        for (engine::Vec2 off : {engine::Vec2(0, 0), engine::Vec2(-110, 150), engine::Vec2(110, 150)}) {
            d().PointerMove(SlotCentre(slot) + off);
            d().Step(40);
            Box card = BoxOf(held->gameObject());
            engine::GameObject* target =
                TheBoard().cardSlots[static_cast<std::size_t>(slot)]->GetCard()->gameObject();
            for (const char* number : {"BoardInfo/HP", "BoardInfo/Damage"})
                EXPECT_FALSE(card.Overlaps(BoxOf(target->Find(number)))) << "slot " << slot << " " << number;
            EXPECT_LE(card.hi.y, header.lo.y + 0.5f) << "slot " << slot;
            EXPECT_GE(card.lo.x, 0) << "slot " << slot;
            EXPECT_LE(card.hi.x, 1080) << "slot " << slot;
        }
        // Let go over the hand, where it plays nothing.
        d().PointerMove(engine::Vec2(540, 150));
        d().Step(2);
        d().PointerUp();
        Settle(0.6f);
        ASSERT_EQ(Hand()[0], held);
    }
}

// A tap lifts a card out of the fan; lifted, it stays below the menu bar, so the Journal
// and the Backpack stay in sight and a tap on them still reaches them.
TEST_F(HandTest, ALiftedCardStaysClearOfTheMenuBar) {
    FullFan({"WM-01", "WM-02", "WM-03", "HL-01", "HL-02", "WR-01", "WM-05"});
    for (int i : {0, 3, 6}) {
        CardHand* c = Hand()[static_cast<std::size_t>(i)];
        d().Tap(GrabPoint(i));
        d().Advance(0.3f);
        ASSERT_TRUE(c->isLifted) << "card " << i;
        Box card = BoxOf(c->gameObject());
        EXPECT_GT(c->transform().position().y, 50) << "card " << i << " is lifted";
        for (const char* button : {"Journal", "Backpack", "Discard", "Exit"})
            EXPECT_FALSE(card.Overlaps(BoxOf(Under("MenuBar", button)))) << "card " << i << " " << button;
        EXPECT_LE(card.hi.y, BoxOf(InRun("MenuBar")).lo.y + 0.5f) << "card " << i;
        // The next tap puts it back.
        d().Tap(engine::Vec2(540, 1000));
        Settle(0.6f);
        EXPECT_FALSE(c->isLifted);
    }
}

} // namespace talom::game::test
