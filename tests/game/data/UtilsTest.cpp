// The small shared routines: angles, digits from labels, the player key, the advert fallback.
#include "DataFixture.h"

#include "game/data/Utils.h"

#include <cctype>

namespace talom::game::test {

// Checks the text, angle and key helpers with direct calls, and the advert fallback through a
// database and a fake manager. The angle table fixes the result range as above -180 up to and
// including 180: -180 comes back as 180, and 540 loses one full turn to give 180.
TEST(UtilsTest, AnglesFoldIntoTheHalfTurn) {
    const std::pair<float, float> cases[] = {{190, -170}, {-190, 170},     {180, 180}, {-180, 180},
                                             {540, 180},  {-30, -30},      {359, -1},  {0, 0},
                                             {720, 0},    {-720.5f, -0.5f}};
    for (auto [in, out] : cases)
        EXPECT_FLOAT_EQ(Utils::GetAngle180(in), out) << in;
}

TEST(UtilsTest, NumbersKeepOnlyDigits) {
    EXPECT_EQ(Utils::GetNumbers("Damage: 12"), "12");
    EXPECT_EQ(Utils::GetNumbers("$1,250"), "1250");
    EXPECT_EQ(Utils::GetNumbers("-5"), "5");
    EXPECT_EQ(Utils::GetNumbers("??"), "");
    EXPECT_EQ(Utils::GetNumbers(""), "");
}

TEST(UtilsTest, UniqueKeyIsLettersAndDigits) {
    std::set<std::string> keys;
    for (int i = 0; i < 50; ++i) {
        std::string key = Utils::GetUniqueKey(64);
        ASSERT_EQ(key.size(), 64u);
        for (char c : key)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << key;
        keys.insert(key);
    }
    // The set drops repeats, so 50 entries prove that no two of the 50 keys were equal.
    EXPECT_EQ(keys.size(), 50u);
    EXPECT_EQ(Utils::GetUniqueKey(0), "");
    EXPECT_EQ(Utils::GetUniqueKey(5).size(), 5u);
}

class RewardFallbackTest : public DataFixture {};

TEST_F(RewardFallbackTest, UnavailableRewardShowsD06) {
    MakeDatabase();
    Utils::ShowUnableToShowRewardAd(); // no coordinator yet: nothing to show it on
    auto& manager = Make<FakeGameManager>("GameManager");
    Utils::ShowUnableToShowRewardAd();
    // The call made before the manager existed must not be saved up for later: the one dialogue
    // here comes from the second call.
    ASSERT_EQ(manager.shown.size(), 1u);
    EXPECT_EQ(manager.shown[0]->id, "D-06");
}

} // namespace talom::game::test
