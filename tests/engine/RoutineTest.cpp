// Routines: what each wait means in frames and seconds, nesting, stopping and errors.
#include "Probe.h"
#include "engine/core/Time.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace talom::test;
using Lines = std::vector<std::string>;

namespace {

// Logs "<tag> destroyed" when the routine frame holding it is freed.
struct FrameGuard {
    Journal& j;
    std::string tag;
    ~FrameGuard() { j.Add(tag + " freed"); }
};

// A component with routines that log what they do, with the frame number.
class Runner : public Component {
  public:
    explicit Runner(Journal& j) : journal(j) {}
    Journal& journal;

    void Note(const std::string& what) { journal.Add(what + "@" + std::to_string(Time::frameCount)); }

    Routine Frames(int n) {
        FrameGuard guard{journal, "frames"};
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            Note("tick");
        }
    }
    Routine Seconds(float s) {
        co_await WaitSeconds{s};
        Note("waited");
    }
    Routine Until(const bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        Note("until");
    }
    // Waits on frame locals that own memory (a handle, a shared counter, a long name), captured
    // by reference as WaitUntil requires; under AddressSanitizer this pins that nothing is freed twice.
    Routine UntilGone(GameObject* watched) {
        Handle<GameObject> handle = watched;
        auto shared = std::make_shared<int>(0);
        std::string name = "a name long enough to live on the heap, not in the string";
        co_await WaitUntil([&handle, &shared, &name] { return ++*shared > 0 && !name.empty() && !handle; });
        Note("gone after " + std::to_string(*shared));
    }
    Routine Child() {
        Note("child start");
        co_await NextFrame{};
        Note("child end");
    }
    Routine Parent() {
        Note("parent start");
        co_await Child();
        Note("parent after child");
        co_await Child();
        Note("parent end");
    }
    Routine Thrower() {
        co_await NextFrame{};
        throw std::runtime_error("routine broke");
    }
    Routine Catcher() {
        try {
            co_await Thrower();
        } catch (const std::runtime_error& e) {
            Note(std::string("caught ") + e.what());
        }
    }
};

class Routines : public ::testing::Test {
  protected:
    Journal j; // before the driver: the teardown still logs into it
    Driver d;
    GameObject* o = GameObject::Create("Runner");
    Runner* r = o->AddComponent<Runner>(j);
};

} // namespace

TEST_F(Routines, StartRunsToTheFirstWaitThenOneStepPerFrame) {
    d.Step(); // frame 1
    RoutineHandle h = r->StartCoroutine(r->Frames(3));
    EXPECT_TRUE(h.IsRunning());
    EXPECT_TRUE(j.lines.empty());
    d.Step(3);
    EXPECT_EQ(j.lines, (Lines{"tick@2", "tick@3", "tick@4", "frames freed"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, WaitsBegunInAnUpdateCountFromThatFrame) {
    // The full frame order is pinned in LifecycleTest; here: a routine started in an
    // Update waits a whole frame for NextFrame, and EndOfFrame comes in the same frame
    // (a second EndOfFrame at the next frame's end).
    struct Starter : Component {
        Journal* j;
        Runner* r;
        Routine Twice() {
            co_await EndOfFrame{};
            j->Add("end@" + std::to_string(Time::frameCount));
            co_await EndOfFrame{};
            j->Add("end@" + std::to_string(Time::frameCount));
        }
        void Update() override {
            if (Time::frameCount != 1) return;
            j->Add("update@1");
            StartCoroutine(Twice());
            r->StartCoroutine(r->Frames(1));
            r->StartCoroutine(r->Seconds(0));
        }
    };
    auto* e = o->AddComponent<Starter>();
    e->j = &j;
    e->r = r;
    d.Step(3);
    EXPECT_EQ(j.lines, (Lines{"update@1", "end@1", "tick@2", "frames freed", "waited@2", "end@2"}));
}

TEST_F(Routines, WaitSecondsFollowsTheTimeScale) {
    Time::timeScale = 2;
    r->StartCoroutine(r->Seconds(1.f));
    d.Step(29);
    EXPECT_TRUE(j.lines.empty()) << "29 frames at double speed are 58 steps, 0.967 s of game time";
    d.Step();
    EXPECT_EQ(j.lines, (Lines{"waited@60"}))
        << "the 30th frame runs steps 59 and 60: the step is never stretched";

    Time::timeScale = 0;
    r->StartCoroutine(r->Seconds(0.1f));
    d.Advance(5);
    EXPECT_EQ(j.lines.size(), 1u) << "a paused clock never ends a wait";
}

TEST_F(Routines, WaitUntilChecksEveryFrame) {
    bool flag = false;
    r->StartCoroutine(r->Until(&flag));
    d.Step(10);
    EXPECT_TRUE(j.lines.empty());
    flag = true;
    d.Step();
    EXPECT_EQ(j.lines, (Lines{"until@11"}));
}

TEST_F(Routines, WaitUntilOnFrameLocalsSeesTheObjectGo) {
    GameObject* watched = GameObject::Create("watched");
    r->StartCoroutine(r->UntilGone(watched));
    d.Step(3);
    EXPECT_TRUE(j.lines.empty());
    GameObject::Destroy(watched);
    d.Step(2);
    // Checked in frames 1 to 5; the object goes at the end of frame 4, so frame 5 sees it gone.
    EXPECT_EQ(j.lines, (Lines{"gone after 5@5"}));
}

TEST_F(Routines, AwaitingAnotherRoutineRunsItInline) {
    r->StartCoroutine(r->Parent());
    d.Step(3);
    EXPECT_EQ(j.lines, (Lines{"parent start@0", "child start@0", "child end@1", "parent after child@1",
                              "child start@1", "child end@2", "parent end@2"}));
}

TEST_F(Routines, StoppedWhenTheObjectIsDeactivatedOrDestroyed) {
    RoutineHandle h = r->StartCoroutine(r->Frames(100));
    d.Step(2);
    o->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(j.lines.back(), "frames freed") << "the routine's frame is freed at once";
    o->SetActive(true);
    d.Step(3);
    EXPECT_EQ(j.Only("tick").size(), 2u) << "reactivating does not resume it";

    // An inactive object cannot start one.
    o->SetActive(false);
    EXPECT_FALSE(r->StartCoroutine(r->Frames(5)).IsRunning());
    o->SetActive(true);

    j.Clear();
    RoutineHandle h2 = r->StartCoroutine(r->Frames(100));
    d.Step();
    GameObject::Destroy(o);
    d.Step();
    EXPECT_FALSE(h2.IsRunning());
    EXPECT_EQ(j.Only("frames freed").size(), 1u);
    d.Step(3);
    EXPECT_EQ(j.Only("tick").size(), 2u)
        << "no step after the destroy (the frame of the destroy still ticks)";
}

TEST_F(Routines, StopCoroutineAndStopAll) {
    RoutineHandle a = r->StartCoroutine(r->Frames(100));
    RoutineHandle b = r->StartCoroutine(r->Seconds(0.5f));
    d.Step();
    r->StopCoroutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    r->StopAllCoroutines();
    EXPECT_FALSE(b.IsRunning());
    d.Advance(1);
    EXPECT_EQ(j.lines, (Lines{"tick@1", "frames freed"}));
}

TEST_F(Routines, DisablingTheComponentAloneKeepsItsRoutines) {
    RoutineHandle h = r->StartCoroutine(r->Frames(2));
    r->SetEnabled(false);
    d.Step(2);
    EXPECT_EQ(j.Only("tick").size(), 2u);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, BelongsToTheComponentItRunsOn) {
    GameObject* other = GameObject::Create("Other");
    auto* host = other->AddComponent<Runner>(j);
    // r's routine, run on the other object: it lives and dies with that object.
    RoutineHandle h = host->StartCoroutine(r->Frames(100));
    d.Step();
    o->SetActive(false);
    EXPECT_TRUE(h.IsRunning()) << "switching off the routine's author does not stop it";
    o->SetActive(true);
    other->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, AnExceptionSurfaces) {
    r->StartCoroutine(r->Thrower());
    EXPECT_THROW(d.Step(), std::runtime_error);

    // Caught by an awaiting routine, it goes no further.
    j.Clear();
    r->StartCoroutine(r->Catcher());
    EXPECT_NO_THROW(d.Step(2));
    ASSERT_EQ(j.lines.size(), 1u);
    EXPECT_EQ(j.lines[0].rfind("caught routine broke@", 0), 0u);
}

TEST_F(Routines, AnExceptionBeforeTheFirstWaitSurfacesFromStart) {
    struct Eager : Component {
        Routine Boom() {
            throw std::logic_error("at once");
            co_return;
        }
    };
    auto* e = o->AddComponent<Eager>();
    EXPECT_THROW(e->StartCoroutine(e->Boom()), std::logic_error);
    EXPECT_NO_THROW(d.Step());
}
