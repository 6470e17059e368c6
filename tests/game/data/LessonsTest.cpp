// The one way to the guided first run: who hears the run's moments, and for how long.
#include "game/LessonsProbe.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <memory>

namespace talom::game::test {

using engine::GameObject;

// A listener that never says it stops: only its death can end its listening.
class Forgetful : public engine::Component, public Lessons {
  public:
    void Awake() override { Listen(this); }
    void OnWave(int) override { ++heard; }
    void OnMoment(LessonMoment) override { ++heard; }
    int heard = 0;
};

TEST(LessonsTest, MomentsReachOnlyTheListenerOfTheMomentAndNobodyOnceItStops) {
    talom::test::Driver d;
    EXPECT_FALSE(Lessons::Running());
    // Told while nobody listens: nothing happens and nothing is kept for later.
    Lessons::Notify(LessonMoment::CardFlip);
    Lessons::Wave(1);
    {
        LessonsProbe probe;
        EXPECT_TRUE(Lessons::Running());
        Lessons::Wave(3);
        Lessons::Notify(LessonMoment::CardAcquire);
        Lessons::Notify(LessonMoment::CardAcquire);
        Lessons::Notify(LessonMoment::Exit);
        EXPECT_EQ(probe.waves, std::vector<int>{3});
        EXPECT_EQ(probe.Heard(LessonMoment::CardAcquire), 2);
        EXPECT_EQ(probe.Heard(LessonMoment::Exit), 1);
        EXPECT_EQ(probe.Heard(LessonMoment::CardFlip), 0);
    }
    EXPECT_FALSE(Lessons::Running());
    Lessons::Notify(LessonMoment::CardFlip);
}

TEST(LessonsTest, ANewListenerTakesThePlaceAndTheOldOneStoppingLeavesItListening) {
    talom::test::Driver d;
    auto first = std::make_unique<LessonsProbe>();
    LessonsProbe second;
    Lessons::Notify(LessonMoment::LevelFinish);
    EXPECT_EQ(first->Heard(LessonMoment::LevelFinish), 0);
    EXPECT_EQ(second.Heard(LessonMoment::LevelFinish), 1);
    first.reset();
    EXPECT_TRUE(Lessons::Running());
    Lessons::Notify(LessonMoment::LevelFinishTap);
    EXPECT_EQ(second.Heard(LessonMoment::LevelFinishTap), 1);
}

TEST(LessonsTest, ADestroyedComponentIsHeardNoMoreThoughItNeverStopped) {
    talom::test::Driver d;
    GameObject* holder = GameObject::Create("Holder");
    auto* forgetful = holder->AddComponent<Forgetful>();
    d.Step();
    ASSERT_TRUE(Lessons::Running());
    Lessons::Notify(LessonMoment::CardUse);
    EXPECT_EQ(forgetful->heard, 1);
    GameObject::Destroy(holder);
    d.Step();
    EXPECT_FALSE(Lessons::Running());
    // Would run on a freed component if the slot still held it (the sanitizer build sees it).
    Lessons::Notify(LessonMoment::CardUse);
    Lessons::Wave(2);
}

TEST(LessonsTest, TearingTheSceneDownEndsEveryListening) {
    class Silent : public Lessons {
        void OnWave(int) override {}
        void OnMoment(LessonMoment) override {}
    } silent;
    {
        talom::test::Driver d;
        Lessons::Listen(&silent);
        ASSERT_TRUE(Lessons::Running());
    }
    EXPECT_FALSE(Lessons::Running());
}

} // namespace talom::game::test
