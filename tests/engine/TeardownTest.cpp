// Tearing a scene down leaves nothing behind for the next one: singletons, static ports,
// the recorder, the clock and the input state all start clean.
#include "Probe.h"
#include "engine/audio/Audio.h"
#include "engine/core/Static.h"
#include "engine/core/Time.h"
#include "engine/ui/InputField.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

using namespace talom::test;

namespace {

// A singleton with a static port, published when it becomes active, as game managers do.
class Manager : public Component {
  public:
    // Being static, the slot and the port outlive any single driver, so without clearing they
    // would carry one scene's objects into the next.
    static inline InstanceSlot<Manager> Instance;
    static inline Port<int(int)> Double;
    bool isInstance = false;
    // Runs within AddComponent, so a test can read isInstance straight away without a step. Only
    // the component that got the slot sees true.
    void Awake() override { isInstance = Instance.Claim(this); }
    // The lambda keeps a raw this in a static port, which is why the port has to be empty once the
    // scene is gone. A later Manager's OnEnable overwrites it.
    void OnEnable() override {
        Double = [this](int v) { return _Double(v); };
    }
    void OnDestroy() override { Instance.Release(this); }

  private:
    int _Double(int v) { return 2 * v; }
};

} // namespace

TEST(Teardown, ClearsInstanceSlotsPortsAudioClockAndInput) {
    {
        // The inner scope ends this driver's life at its closing brace; the checks after it see
        // what the teardown left.
        Driver d;
        auto* first = GameObject::Create("First")->AddComponent<Manager>();
        auto* second = GameObject::Create("Second")->AddComponent<Manager>();
        EXPECT_TRUE(first->isInstance);
        EXPECT_FALSE(second->isInstance);
        EXPECT_EQ(Manager::Instance.get(), first) << "a second instance never replaces the first";
        ASSERT_TRUE(Manager::Double);
        EXPECT_EQ(Manager::Double(21), 42);
        GameObject::Create("Speaker")->AddComponent<AudioSource>()->Play({"sfx/x"}, 1, 1);
        EXPECT_EQ(d.Played().size(), 1u);
        Time::timeScale = 3;
        // Five frames at triple speed run fifteen steps, so the frame count is well away from the
        // zero expected later.
        d.Step(5);
        // Queued after the last step, so it is still waiting when the driver goes.
        Input::QueuePointerDown({1, 1});
        GameObject* layer = Layer("Canvas");
        GameObject::Create("Field", layer)->AddComponent<InputField>()->ActivateInputField();
        EXPECT_TRUE(InputField::AnyFocused());
    }
    EXPECT_EQ(Manager::Instance.get(), nullptr);
    EXPECT_FALSE(Manager::Double);
    EXPECT_FALSE(InputField::AnyFocused());
    EXPECT_EQ(Time::frameCount, 0);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(Input::HasQueued());
    // The recorder itself survives the teardown; just its list of played sounds is emptied.
    ASSERT_NE(Audio::Recorder(), nullptr);
    EXPECT_TRUE(Audio::Recorder()->played.empty());

    Driver next;
    auto* fresh = GameObject::Create("Fresh")->AddComponent<Manager>();
    EXPECT_TRUE(fresh->isInstance) << "the next scene's singleton registers";
}

TEST(Teardown, DestroysEveryObjectWithItsLifecycle) {
    // Declared outside the scope because the probes write to it while the driver is being
    // destroyed.
    Journal j;
    {
        Driver d;
        GameObject* a = GameObject::Create("A");
        a->AddComponent<Probe>(j, "a");
        GameObject::Create("B", a)->AddComponent<Probe>(j, "b");
        d.Step();
        // Drops the startup and update calls, leaving the teardown alone: both objects are
        // disabled, parent first, before either is destroyed.
        j.Clear();
    }
    EXPECT_EQ(j.lines,
              (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
    EXPECT_EQ(Engine::Current(), nullptr);
}

namespace {
// A singleton that forgets to release its slot, with a port published through Publish.
class Careless : public Component {
  public:
    static inline InstanceSlot<Careless> Instance;
    static inline Port<int(int)> Triple;
    static inline Port<void()> Ping;
    int pings = 0;
    // There is no OnDestroy to release the slot, so the slot itself has to notice that its holder
    // is gone.
    void Awake() override { Instance.Claim(this); }
    void OnEnable() override {
        // Publish ties the call to its owner, unlike the plain assignment in Manager: once the
        // owner is destroyed, Triple(5) gives 0 instead of 15.
        Triple.Publish(this, [this](int v) { return 3 * v; });
        Ping.Publish(this, [this] { ++pings; });
    }
};
} // namespace

TEST(Statics, DestroyedSingletonAndPortOwnerAreNeverReached) {
    Driver d;
    auto* first = GameObject::Create("First")->AddComponent<Careless>();
    EXPECT_EQ(Careless::Instance.get(), first);
    EXPECT_EQ(Careless::Triple(5), 15);
    Careless::Ping();
    EXPECT_EQ(first->pings, 1);
    GameObject::Destroy(first->gameObject());
    // The step completes the destruction, so the checks below run against an owner that is really
    // gone.
    d.Step();
    EXPECT_EQ(Careless::Instance.get(), nullptr) << "a destroyed instance reads as null";
    EXPECT_FALSE(Careless::Instance);
    ASSERT_TRUE(Careless::Triple) << "ports stay published";
    EXPECT_EQ(Careless::Triple(5), 0) << "but a call to a destroyed owner does nothing";
    Careless::Ping(); // would write into the freed component (the sanitizer build catches that)

    auto* second = GameObject::Create("Second")->AddComponent<Careless>();
    EXPECT_EQ(Careless::Instance.get(), second) << "a later instance may register once the first is gone";
    // The new component's OnEnable published the ports again, so the call reaches a living owner
    // and gives 6, not 0.
    EXPECT_EQ(Careless::Triple(2), 6);
}
