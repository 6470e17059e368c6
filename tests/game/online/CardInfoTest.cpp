// The card popup's texts for each kind, opening and closing it over the screens, and the two
// small animators of the information layer.
#include "OnlineFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/SOHeal.h"
#include "game/data/SOSyringe.h"
#include "game/data/SOToolBox.h"
#include "game/data/SOWeaponExplosive.h"
#include "game/data/SOWeaponMelee.h"
#include "game/data/SOWeaponRange.h"
#include "game/presentation/CanvasInfo.h"
#include "game/presentation/CardInfo.h"
#include "game/presentation/ImageLoading.h"
#include "game/presentation/MagnifyingGlass.h"

#include <cmath>

namespace talom::game::test {
namespace {

// Fills only the fields that all the kinds share; the damage, counts and amounts stay at their
// defaults until the test sets them. The face path is built from the name, so "Crowbar" gives the
// sprite "cards/Crowbar" that the popup test looks for.
template <class T>
std::shared_ptr<T> Card(const std::string& name, int price, const std::string& description) {
    auto card = std::make_shared<T>();
    card->id = "X-01";
    card->name = name;
    card->price = price;
    card->description = description;
    card->faces = {"cards/" + name};
    return card;
}

// The sell price is half the price with the fraction dropped: 7 gives $3, 11 gives $5, 1 gives $0.
// Description is called on the card directly, so no scene has to be built.
TEST(CardInfoText, EachKindShowsItsNumbersThenTheSellPriceAndTheDescription) {
    auto melee = Card<SOWeaponMelee>("Crowbar", 7, "Pries and bashes.");
    melee->damage = 4;
    melee->durability = 5;
    // What is left comes first in the brackets and the full count second, so 2 of 5 reads (2/5).
    melee->currentDurability = 2;
    EXPECT_EQ(CardInfo::Description(*melee),
              "Damage: 4\nDurability: (2/5)\nSell Price: $3\n\nPries and bashes.");

    auto ranged = Card<SOWeaponRange>("Pistol", 30, "Loud.");
    ranged->damage = 3;
    ranged->ammo = 6;
    ranged->currentAmmo = 1;
    EXPECT_EQ(CardInfo::Description(*ranged), "Damage: 3\nAmmo: (1/6)\nSell Price: $15\n\nLoud.");

    auto heal = Card<SOHeal>("Bandage", 5, "Stops the bleeding.");
    heal->amount = 6;
    EXPECT_EQ(CardInfo::Description(*heal), "+6HP\nSell Price: $2\n\nStops the bleeding.");

    auto syringe = Card<SOSyringe>("Adrenaline", 9, "Wakes you up.");
    syringe->amount = 3;
    EXPECT_EQ(CardInfo::Description(*syringe), "+3AV\nSell Price: $4\n\nWakes you up.");

    EXPECT_EQ(CardInfo::Description(*Card<SOToolBox>("Toolbox", 11, "Opens locks.")),
              "Sell Price: $5\n\nOpens locks.");
    // An explosive names its blast, which hits every face-up zombie.
    auto bomb = Card<SOWeaponExplosive>("Pipe Bomb", 1, "");
    // A sell price of zero still gets its line. With an empty description the text ends in the two
    // line breaks that would have set it apart.
    bomb->damage = 6;
    EXPECT_EQ(CardInfo::Description(*bomb), "Damage to every zombie: 6\nSell Price: $0\n\n");
    // A weapon never used yet keeps 0 in its count: it shows its full count.
    melee->currentDurability = 0;
    EXPECT_EQ(CardInfo::Description(*melee),
              "Damage: 4\nDurability: (5/5)\nSell Price: $3\n\nPries and bashes.");
}

// The helpers look everything up afresh at each call, through the layer's instance or by object
// name, so a test has to build the scene before it uses them.
class CardInfoTest : public OnlineFixture {
  protected:
    CanvasInfo& Layer() const { return *CanvasInfo::Instance; }
    int Sorting() const { return Layer().canvas->sortingOrder; }
    // Asks about the whole chain of parents, so a popup left active under an inactive parent
    // counts as closed.
    bool PopupOpen() const { return driver->Require("CardInfo")->activeInHierarchy(); }
    std::string Label(const std::string& name) const {
        return driver->Require(name)->GetComponent<engine::Text>()->text;
    }
};

TEST_F(CardInfoTest, ThePopupOpensOverTheScreensAndATapClosesIt) {
    BuildScene(RefusedUrl(), Record(1));
    // The layer rests at -1 and goes to 1 while something on it is open; both values are checked
    // again after the tap.
    EXPECT_EQ(Sorting(), -1);
    EXPECT_FALSE(PopupOpen());
    EXPECT_FALSE(driver->Require("Backdrop")->activeSelf());

    auto melee = Card<SOWeaponMelee>("Crowbar", 7, "Pries and bashes.");
    melee->damage = 4;
    melee->durability = 5;
    melee->currentDurability = 2;
    CanvasInfo::ToggleCardInfo(melee);
    // One frame is run between the toggle and the checks, so the popup is read as the player would
    // see it.
    driver->Step();
    EXPECT_TRUE(PopupOpen());
    EXPECT_TRUE(driver->Require("Backdrop")->activeSelf());
    EXPECT_EQ(Sorting(), 1);
    EXPECT_EQ(Label("CardName"), "Crowbar");
    EXPECT_EQ(Label("CardDesc"), "Damage: 4\nDurability: (2/5)\nSell Price: $3\n\nPries and bashes.");
    EXPECT_EQ(driver->Require("CardImage")->GetComponent<engine::Image>()->sprite, "cards/Crowbar");
    // The left plate carries the damage and the right one the uses left, here 2, not the full
    // durability of 5.
    EXPECT_EQ(Label("CardPlateLeft"), "4");
    EXPECT_EQ(Label("CardPlateRight"), "2");

    // The layer catches the tap: nothing under it (the title's button) gets it.
    driver->Tap("Scene/Title/LeaderboardButton");
    EXPECT_FALSE(PopupOpen());
    EXPECT_FALSE(driver->Require("Backdrop")->activeSelf());
    EXPECT_EQ(Sorting(), -1);
    // The same tap opens the leaderboard in the next test, so finding it closed here shows that
    // the tap stopped at the layer.
    EXPECT_FALSE(driver->Require("Leaderboard")->activeSelf());

    // A second card is built from empty: nothing of the weapon's lines is left.
    CanvasInfo::ToggleCardInfo(Card<SOToolBox>("Toolbox", 11, "Opens locks."));
    driver->Step();
    EXPECT_EQ(Label("CardDesc"), "Sell Price: $5\n\nOpens locks.");
    // A toolbox has no damage and no count, so both plates must be blank. The crowbar's "4" and
    // "2" would show here if opening a card did not clear them.
    EXPECT_EQ(Label("CardPlateLeft"), "");
    EXPECT_EQ(Label("CardPlateRight"), "");
}

// The leaderboard shares the layer with the card popup, and so must raise it to the same order and
// put it back on closing.
TEST_F(CardInfoTest, TheLeaderboardRaisesTheLayerWhileItIsOpen) {
    BuildScene(RefusedUrl(), Record(1));
    driver->Tap("Scene/Title/LeaderboardButton");
    EXPECT_TRUE(driver->Require("Leaderboard")->activeSelf());
    EXPECT_EQ(Sorting(), 1);
    // Waits for the reply first, so that this close happens with no request pending.
    ASSERT_TRUE(Settle());
    driver->Tap("Close");
    EXPECT_FALSE(driver->Require("Leaderboard")->activeSelf());
    EXPECT_FALSE(driver->Require("Backdrop")->activeSelf());
    EXPECT_EQ(Sorting(), -1);
}

TEST_F(CardInfoTest, TheLoadingImageTurnsClockwiseAndTheGlassCirclesUpright) {
    auto* spinner = engine::GameObject::Create("Spinner")->AddComponent<ImageLoading>();
    auto* card = engine::GameObject::Create("Card");
    // The glass starts 100 units right of this point, at (600, 800), and that distance is the
    // radius it must keep. A quarter turn therefore ends at (500, 900).
    card->transform().localPosition = engine::Vec3(engine::Vec2{500, 800});
    auto* glass = engine::GameObject::Create("Glass")->AddComponent<MagnifyingGlass>();
    glass->cardSprite = card;
    glass->speed = 90;
    glass->transform().localPosition = engine::Vec3(engine::Vec2{600, 800});
    // A step is a sixtieth of a second. The spinner turns over 8 degrees in each and the glass 1.5
    // degrees, about 2.6 units along its circle, so the tolerances below are tight enough to
    // notice a single step too many or too few.
    driver->Step(60); // one second
    // 500 degrees clockwise is 140 degrees clockwise once whole turns are dropped.
    EXPECT_NEAR(std::fmod(spinner->transform().localRotation, 360.f), -140.f, 1.f);
    // A quarter turn counter-clockwise takes the glass from right of the card to above it.
    const engine::Vec2 at = glass->transform().position();
    EXPECT_NEAR(at.x, 500, 1.5f);
    EXPECT_NEAR(at.y, 900, 1.5f);
    // Compared exactly: circling moves the glass but must leave its own rotation alone.
    EXPECT_EQ(glass->transform().localRotation, 0);
}

} // namespace
} // namespace talom::game::test
