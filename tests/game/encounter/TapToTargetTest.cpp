// Tap to target: a tap lifts a hand card and lights what it can be used on, the next tap
// uses it there exactly as a release would, and a tap anywhere else puts it back.
#include "game/screens/InRunFixture.h"

#include "engine/ui/Image.h"
#include "game/LessonsProbe.h"
#include "game/data/SOWeaponMelee.h"
#include "game/inventory/Backpack.h"
#include "game/presentation/Shaker.h"

#include <algorithm>
#include <cctype>
#include <ostream>

namespace talom::game::test {

namespace {

enum class Way { Drag, TapTap };

// What a player action did, as far as the player can see and hear it.
struct Effects {
    int zombieHp = -1; // -1: the slot is empty
    int hp = 0, av = 0, killed = 0;
    int handCount = 0, usesLeft = -1;
    std::vector<std::string> sounds; // sorted; "zombie_hit_2" and "zombie_hit_1" are one sound
    std::vector<std::string> hpTexts;
    bool boardShaken = false, zombieShaken = false;
    bool operator==(const Effects&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Effects& e) {
    o << "zombie " << e.zombieHp << ", hp " << e.hp << ", av " << e.av << ", killed " << e.killed << ", hand "
      << e.handCount << " (uses " << e.usesLeft << "), shaken " << e.boardShaken << e.zombieShaken
      << ", sounds";
    for (auto& s : e.sounds)
        o << " " << s;
    for (auto& t : e.hpTexts)
        o << " [" << t << "]";
    return o;
}

std::string Folded(std::string clip) {
    while (!clip.empty() && std::isdigit(static_cast<unsigned char>(clip.back())))
        clip.pop_back();
    if (!clip.empty() && clip.back() == '_') clip.pop_back();
    return clip;
}

// One row: the board, the weapon's uses and the AV before a melee hit on slot 0, and what
// the hit must leave behind.
struct HitCase {
    const char* name;
    int targetHp, targetDamage;
    int otherDamage; // a second face-up zombie in slot 1 when > 0
    int uses, av;
    // What the hit leaves: the zombie's HP (-1: gone), the player's HP and AV, kills, hand
    // cards and the weapon's uses (-1: gone). Sounds, texts and shakes are compared between
    // the two ways.
    struct {
        int zombieHp, hp, av, killed, handCount, usesLeft;
    } expected;
};

const HitCase HITS[] = {
    {"AWoundingHitCostsAvAndEveryZombieStrikes", 5, 3, 2, 4, 10, {3, 15, 9, 0, 1, 3}},
    {"TheLastUseWearsTheWeaponOut", 5, 3, 2, 1, 10, {3, 15, 9, 0, 0, -1}},
    {"AKillEmptiesTheSlotAndTheDeadDoNotStrike", 2, 5, 0, 4, 10, {-1, 20, 9, 1, 1, 3}},
    {"WithoutAvTheHitCostsOneHp", 5, 3, 0, 4, 0, {3, 16, -1, 0, 1, 3}},
};

} // namespace

class TapToTargetTest : public InRunFixture {
  protected:
    CardBoard* SlotCard(int i) { return TheBoard().cardSlots[static_cast<std::size_t>(i)]->GetCard(); }
    bool Lit(int i) { return TheBoard().cardSlots[static_cast<std::size_t>(i)]->highlight->color.a > 0.5f; }
    // A fresh scene on the same seed, for playing the same moment another way.
    void Rebuild() {
        driver.reset();
        engine::Random::InitState(777);
        driver = std::make_unique<talom::test::Driver>();
        scene = SceneBuilder::Build({});
    }
    // Lifts hand card `i` with a tap.
    void Lift(int i) { d().Tap(GrabPoint(i)); }

    Effects PlayHit(const HitCase& c, Way way) {
        Start(TestLevel(2), {}, 20, c.av);
        CardBoard* target = Deal(0, Zombie("Z-01", c.targetHp, c.targetDamage), true);
        if (c.otherDamage > 0) Deal(1, Zombie("Z-01", 9, c.otherDamage), true);
        Settle();
        AddToHand("WM-01");
        Hand()[0]->SetUsageCount(c.uses);
        int killedBefore = Save().zombiesKilled;
        engine::Handle<CardBoard> zombie(target);
        d().ClearPlayed();
        if (way == Way::Drag) {
            DragToSlot(0, 0);
        } else {
            Lift(0);
            d().Tap(SlotCentre(0));
        }
        Effects e;
        e.zombieHp = SlotCard(0) ? SlotCard(0)->HP() : -1;
        e.hp = TheStatus().hp;
        e.av = TheStatus().av;
        e.killed = Save().zombiesKilled - killedBefore;
        e.handCount = HandCount();
        e.usesLeft = HandCount() ? Hand()[0]->UsageCount() : -1;
        for (auto& p : d().Played())
            e.sounds.push_back(Folded(p.clip));
        std::sort(e.sounds.begin(), e.sounds.end());
        e.hpTexts = SlidingTexts(InRun("Status"));
        e.boardShaken = TheBoard().gameObject()->GetComponent<Shaker>() != nullptr;
        e.zombieShaken = zombie && zombie->gameObject()->GetComponent<Shaker>() != nullptr;
        return e;
    }
};

class TapToTargetHitTest : public TapToTargetTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(TapToTargetHitTest, ATapOnTheLiftedWeaponThenOnTheZombieDoesExactlyWhatTheDragDoes) {
    const HitCase& c = GetParam();
    Effects dragged = PlayHit(c, Way::Drag);
    Rebuild();
    Effects tapped = PlayHit(c, Way::TapTap);
    for (const Effects* e : {&dragged, &tapped}) {
        EXPECT_EQ(e->zombieHp, c.expected.zombieHp);
        EXPECT_EQ(e->hp, c.expected.hp);
        EXPECT_EQ(e->av, c.expected.av);
        EXPECT_EQ(e->killed, c.expected.killed);
        EXPECT_EQ(e->handCount, c.expected.handCount);
        EXPECT_EQ(e->usesLeft, c.expected.usesLeft);
        EXPECT_TRUE(e->boardShaken);
        EXPECT_EQ(std::count(e->sounds.begin(), e->sounds.end(), "sfx/zombie_hit"), 1) << *e;
    }
    EXPECT_EQ(tapped, dragged);
}

INSTANTIATE_TEST_SUITE_P(Hits, TapToTargetHitTest, ::testing::ValuesIn(HITS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TapToTargetTest, ALiftedWeaponLightsTheFaceUpZombiesOnlyAndWaitsAboveItsPlace) {
    Start(TestLevel(2), {}, 20, 10);
    Deal(0, Zombie("Z-01", 5, 3), true);
    Deal(2, Zombie("Z-05", 5, 3), true);
    Deal(4, Zombie("Z-01", 5, 3), false); // face down
    Deal(6, Card("HL-01"), true);
    Settle();
    AddToHand("WM-01");
    AddToHand("HL-01");
    engine::Vec2 rest = HandCards::Cards()[0]->position();
    Lift(0);
    d().Advance(0.5f);
    CardHand* card = Hand()[0];
    EXPECT_TRUE(card->isLifted);
    EXPECT_EQ(HandCards::cardDragging.get(), card);
    EXPECT_NEAR(HandCards::Cards()[0]->position().y, rest.y + CardHand::LIFT_HEIGHT, 1);
    std::vector<bool> lit;
    for (int i = 0; i < 9; ++i)
        lit.push_back(Lit(i));
    EXPECT_EQ(lit, (std::vector<bool>{true, false, true, false, false, false, false, false, false}));
    // Nothing was spent by lifting it.
    EXPECT_EQ(TheStatus().av, 10);
    EXPECT_EQ(card->UsageCount(), 4);
}

// Where a second tap lands when it is not on a target.
class TapToTargetElsewhereTest : public TapToTargetTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TapToTargetElsewhereTest, ATapAwayFromATargetPutsTheCardBackAndNothingUnderItActs) {
    Start(TestLevel(2), {}, 20, 10);
    Deal(0, Zombie("Z-01", 5, 3), true);
    Deal(4, Card("WM-01"), false);
    Settle();
    AddToHand("WM-01");
    AddToHand("WM-08");
    engine::Vec2 rest = HandCards::Cards()[0]->position();
    Lift(0);
    d().Advance(0.3f);
    std::string where = GetParam();
    engine::Vec2 at = where == "TheLiftedCard"   ? GrabPoint(0)
                      : where == "AFaceDownCard" ? SlotCentre(4)
                      : where == "TheVitals"     ? d().CentreOf(InRun("Status"))
                                                 : d().CentreOf(Under("MenuBar", "Discard"));
    d().Tap(at);
    d().Advance(0.6f);
    EXPECT_FALSE(Hand()[0]->isLifted);
    EXPECT_EQ(HandCards::cardDragging.get(), nullptr);
    EXPECT_NEAR(HandCards::Cards()[0]->position().x, rest.x, 1);
    EXPECT_NEAR(HandCards::Cards()[0]->position().y, rest.y, 1);
    EXPECT_FALSE(Lit(0));
    EXPECT_EQ(SlotCard(0)->HP(), 5);
    EXPECT_EQ(TheStatus().av, 10);
    EXPECT_EQ(Hand()[0]->UsageCount(), 4);
    // The tap was the card's: the face-down card stays down, the menu and the vitals stay shut.
    EXPECT_FALSE(SlotCard(4)->IsFaceUp());
    EXPECT_FALSE(Showing("DiscardPanel"));
    EXPECT_FALSE(Showing("Values"));
    // And the hand answers as before: a drag still hits.
    DragToSlot(0, 0);
    EXPECT_EQ(SlotCard(0)->HP(), 3);
}

INSTANTIATE_TEST_SUITE_P(Taps, TapToTargetElsewhereTest,
                         ::testing::Values("TheLiftedCard", "AFaceDownCard", "TheVitals", "TheMenu"));

TEST_F(TapToTargetTest, ALiftedHealKeepsTheUseAreaOpenUntilTheNextTap) {
    Start(TestLevel(2), {}, 12, 10);
    Settle();
    AddToHand("HL-01");
    int amount = Hand()[0]->Value();
    Lift(0);
    d().Advance(0.5f);
    EXPECT_TRUE(Showing("UseCardPanel"));
    EXPECT_TRUE(GameManager::isBoardObstructed);
    d().Tap(engine::Vec2(540, 1070)); // the use area, over the middle of the board
    EXPECT_EQ(TheStatus().hp, 12 + amount);
    EXPECT_EQ(HandCount(), 0);
    d().Advance(0.5f);
    EXPECT_FALSE(Showing("UseCardPanel"));
    EXPECT_FALSE(GameManager::isBoardObstructed);

    // Lifted again and put back with a tap on itself: the area closes and nothing is used.
    AddToHand("HL-01");
    Lift(0);
    d().Tap(GrabPoint(0));
    d().Advance(0.5f);
    EXPECT_FALSE(Showing("UseCardPanel"));
    EXPECT_FALSE(GameManager::isBoardObstructed);
    EXPECT_EQ(HandCount(), 1);
}

TEST_F(TapToTargetTest, ATapOnTheOpenBackpackStoresTheLiftedCardAsADropWould) {
    Start(TestLevel(2), {"HL-01:1", "HL-03:1"});
    Settle();
    TapMenu("Backpack");
    d().Advance(0.4f);
    auto* pack = Gm().backpack->GetComponent<Backpack>();
    std::string stored = Hand()[1]->data->id;
    Lift(1);
    d().Advance(0.3f);
    d().Tap(talom::test::Driver::CentreOf(Gm().backpack->Find("Background")));
    ASSERT_EQ(pack->GetCardsCount(), 1);
    EXPECT_EQ(pack->GetCards()[0]->id, stored);
    EXPECT_EQ(HandCount(), 1);
    // The backpack stays open: the tap went to the card, not to the panel's slots.
    EXPECT_TRUE(Gm().backpack->activeInHierarchy());
}

TEST_F(TapToTargetTest, TheTutorialHearsATappedHitAsItHearsADroppedOne) {
    Start(TestLevel(2), {}, 20, 10);
    Deal(0, Zombie("Z-01", 9, 1), true);
    Settle();
    AddToHand("WM-01");
    LessonsProbe lessons;
    DragToSlot(0, 0);
    d().Advance(0.6f);
    EXPECT_EQ(lessons.Heard(LessonMoment::TargetResolve), 1);
    Lift(0);
    d().Tap(SlotCentre(0));
    EXPECT_EQ(lessons.Heard(LessonMoment::TargetResolve), 2);
    EXPECT_EQ(SlotCard(0)->HP(), 5);
}

} // namespace talom::game::test
