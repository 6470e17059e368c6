// Lifecycle calls and frame order, pinned with a component that logs every call.
#include "Probe.h"
#include "engine/core/Handle.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/ui/Image.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

using namespace talom::test;
using Lines = std::vector<std::string>;

namespace {

class Lifecycle : public ::testing::Test {
  protected:
    Journal j; // before the driver: the teardown still logs into it
    Driver d;
    // The tag begins each line the probe logs, as in "a.Awake". On an active object Awake and
    // OnEnable are logged before this returns, so tests clear the journal after setting up.
    Probe* Add(GameObject* o, const std::string& tag) { return o->AddComponent<Probe>(j, tag); }
};

// A routine that logs when it resumes, to place the routine phase in a frame.
class Waiter : public Component {
  public:
    Waiter(Journal& j) : journal(j) {}
    // The tag is taken by value so that the routine's own frame holds it; a reference to the
    // caller's temporary string would dangle once the routine is suspended.
    Routine NextThenLog(std::string tag) {
        co_await NextFrame{};
        journal.Add(tag);
    }
    Routine EndThenLog(std::string tag) {
        co_await EndOfFrame{};
        journal.Add(tag);
    }
    Journal& journal;
};

} // namespace

TEST_F(Lifecycle, AwakeAndOnEnableAtCreationStartBeforeFirstUpdate) {
    GameObject* a = GameObject::Create("A");
    Add(a, "a");
    EXPECT_EQ(j.lines, (Lines{"a.Awake", "a.OnEnable"}));
    d.Step();
    d.Step();
    // Start runs once, in the first step and ahead of that step's Update; the second step brings
    // only an Update.
    EXPECT_EQ(j.lines, (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(Lifecycle, UpdateFollowsHierarchyOrderNotCreationOrder) {
    GameObject* b = GameObject::Create("B");
    GameObject* a = GameObject::Create("A");
    // A was made after B and A1 after A2; both are moved to the front so that hierarchy order and
    // creation order differ.
    a->SetAsFirstSibling();
    GameObject* a2 = GameObject::Create("A2", a);
    GameObject* a1 = GameObject::Create("A1", a);
    a1->SetSiblingIndex(0);
    Add(b, "b");
    Add(a2, "a2");
    Add(a1, "a1");
    Add(a, "a");
    Add(a, "a'"); // second component on the same object
    // The first step uses up the Start calls, leaving only updates in the journal for the step
    // that is checked.
    d.Step();
    j.Clear();
    d.Step();
    // An object's own components come first, in the order they were added, then its children, then
    // its next sibling.
    EXPECT_EQ(j.lines, (Lines{"a.Update", "a'.Update", "a1.Update", "a2.Update", "b.Update"}));
}

TEST_F(Lifecycle, SetActivePropagatesDownTheTreeInChildOrder) {
    GameObject* p = GameObject::Create("P");
    GameObject* c1 = GameObject::Create("C1", p);
    GameObject* c2 = GameObject::Create("C2", p);
    GameObject* off = GameObject::Create("Off", p);
    Add(p, "p");
    Add(c1, "c1");
    Add(GameObject::Create("G", c1), "g");
    Add(c2, "c2");
    // Switched off before the probe is added, so the probe does not wake when it is attached.
    off->SetActive(false);
    Add(off, "off"); // never active: not even woken
    d.Step();
    j.Clear();

    p->SetActive(false);
    // "off" is missing here and from the OnEnable list below: its own flag is down, so switching
    // the parent changes nothing for it.
    EXPECT_EQ(j.lines, (Lines{"p.OnDisable", "c1.OnDisable", "g.OnDisable", "c2.OnDisable"}));
    j.Clear();
    d.Step();
    EXPECT_TRUE(j.lines.empty()) << "an inactive tree gets no Update";

    p->SetActive(true);
    // Waking happens once, so coming back logs OnEnable without another Awake.
    EXPECT_EQ(j.lines, (Lines{"p.OnEnable", "c1.OnEnable", "g.OnEnable", "c2.OnEnable"}));
    j.Clear();
    off->SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"off.Awake", "off.OnEnable"}));
}

TEST_F(Lifecycle, ComponentEnabledFlag) {
    GameObject* o = GameObject::Create("O");
    Probe* p = Add(o, "p");
    d.Step();
    j.Clear();
    p->SetEnabled(false);
    d.Step();
    EXPECT_EQ(j.lines, (Lines{"p.OnDisable"}));
    j.Clear();
    p->SetEnabled(true);
    d.Step();
    // The probe had already started before it was disabled, so enabling it again brings no second
    // Start.
    EXPECT_EQ(j.lines, (Lines{"p.OnEnable", "p.Update"}));

    // Made disabled: it wakes, but is not enabled and does not start until it is.
    j.Clear();
    Probe* q = o->AddComponent<Probe>(j, "q");
    // q woke and was enabled as it was added, so this logs an OnDisable, which the next line
    // clears away.
    q->SetEnabled(false);
    j.Clear();
    GameObject* o2 = GameObject::Create("O2");
    o2->SetActive(false);
    Probe* r = Add(o2, "r");
    // The flag is lowered while the object is still inactive, so the probe has not woken yet.
    // Activating the object then gives Awake alone.
    r->SetEnabled(false);
    o2->SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"r.Awake"}));
    d.Step();
    EXPECT_EQ(j.Only("r."), (Lines{"r.Awake"}));
    j.Clear();
    r->SetEnabled(true);
    d.Step();
    // Start was held back all this time: it comes in the first step after enabling, not in the
    // step that followed Awake.
    EXPECT_EQ(j.Only("r."), (Lines{"r.OnEnable", "r.Start", "r.Update"}));
    // Disabling on the object of a disabled component changes nothing for it.
    j.Clear();
    q->SetEnabled(false);
    o->SetActive(false);
    // q was disabled already, so neither its repeated SetEnabled(false) nor the object going
    // inactive calls its OnDisable a second time.
    EXPECT_EQ(j.lines, (Lines{"p.OnDisable"}));
}

TEST_F(Lifecycle, OnDestroyOnlyForComponentsThatWoke) {
    GameObject* sleeping = GameObject::Create("Sleeping");
    sleeping->SetActive(false);
    Add(sleeping, "s");
    GameObject* awake = GameObject::Create("Awake");
    Add(awake, "a");
    GameObject* child = GameObject::Create("Child", awake);
    Add(child, "c");
    d.Step();
    j.Clear();
    GameObject::Destroy(sleeping);
    GameObject::Destroy(awake);
    d.Step();
    // The sleeping probe gets neither OnDisable nor OnDestroy, since it never had the matching
    // Awake and OnEnable.
    EXPECT_EQ(j.Only("s."), Lines{});
    EXPECT_EQ(j.Ending("OnDisable").size(), 2u);
    // Destroy was called before the step, yet the probe still gets that frame's Update; the
    // teardown comes at the frame's end.
    EXPECT_EQ(j.Only("a."), (Lines{"a.Update", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(j.Only("c."), (Lines{"c.Update", "c.OnDisable", "c.OnDestroy"}));
}

TEST_F(Lifecycle, PrefabWakesOnlyOnceTheWholeTreeIsBuilt) {
    // Starting at -1 tells an Awake that never ran from one that found no probes.
    int childrenSeenInAwake = -1;
    bool onEnableDuringBuild = false;
    GameObject* made = GameObject::Instantiate([&](GameObject* parent) {
        GameObject* top = GameObject::Create("Panel", parent);
        Probe* p = top->AddComponent<Probe>(j, "panel");
        // top is captured by value because it is a local of the builder, and Awake runs only after
        // the builder has returned; a captured reference would dangle by then.
        p->onAwake = [&, top] {
            childrenSeenInAwake = static_cast<int>(top->GetComponentsInChildren<Probe>().size());
        };
        GameObject* row = GameObject::Create("Row", top);
        row->AddComponent<Probe>(j, "row");
        GameObject* cell = GameObject::Create("Cell", row);
        cell->AddComponent<Probe>(j, "cell");
        // Sampled after the last probe is attached, so a call made for any of the three would
        // show.
        onEnableDuringBuild = !j.lines.empty();
        return top;
    });
    EXPECT_FALSE(onEnableDuringBuild) << "no lifecycle call runs while the prefab is being built";
    EXPECT_EQ(childrenSeenInAwake, 3) << "Awake sees the whole tree";
    // Each component gets its Awake and OnEnable together before the next one wakes, so panel is
    // enabled while row and cell are still asleep.
    EXPECT_EQ(j.lines, (Lines{"panel.Awake", "panel.OnEnable", "row.Awake", "row.OnEnable", "cell.Awake",
                              "cell.OnEnable"}));
    EXPECT_EQ(made->name, "Panel");

    // A prefab built inactive wakes nothing until it is switched on.
    j.Clear();
    GameObject* hidden = GameObject::Instantiate([&](GameObject* parent) {
        GameObject* top = GameObject::Create("Hidden", parent);
        top->AddComponent<Probe>(j, "hidden");
        // Switched off inside the builder, before the tree is due to wake, so Instantiate returns
        // it with nothing called.
        top->SetActive(false);
        return top;
    });
    EXPECT_TRUE(j.lines.empty());
    hidden->SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"hidden.Awake", "hidden.OnEnable"}));
}

TEST_F(Lifecycle, OneFrameRunsItsPhasesInOrder) {
    GameObject* layer = Layer("Canvas");
    GameObject* button = Box("Button", layer, {200, 200});
    Probe* p = Add(button, "p");
    Box("Doomed", layer, {900, 900})->AddComponent<Probe>(j, "doomed");
    auto* w = layer->AddComponent<Waiter>(j);
    // The render hook writes a line so that drawing can be placed among the other phases.
    d.engine().render = [&] { j.Add("render"); };
    d.Step();
    p->onDown = [&] {
        // Started in the pointer phase, this routine waits past the updates and the render of the
        // same frame. Doomed is destroyed here too, early enough to show that it still updates.
        w->StartCoroutine(w->EndThenLog("endOfFrame"));
        GameObject::Destroy(d.Find("Doomed"));
    };
    p->onUpdate = [&] {
        // A tween of zero length started during Update finishes in the tween phase of that same
        // frame, after the routines have resumed.
        Tween::Start("t", 0.f, 1.f, 0.f, Ease::Linear, nullptr, [&] { j.Add("tween"); });
        p->onUpdate = nullptr;
    };
    // Started between frames, so the next frame is the one PointerDown runs, and the routine
    // resumes there after the updates.
    w->StartCoroutine(w->NextThenLog("nextFrame"));
    j.Clear();
    d.PointerDown("Button");
    EXPECT_EQ(j.lines, (Lines{"p.enter", "p.down", "p.Update", "doomed.Update", "nextFrame", "tween",
                              "render", "endOfFrame", "doomed.OnDisable", "doomed.OnDestroy"}));
}

TEST_F(Lifecycle, PointerHandlersRunBeforeUpdates) {
    GameObject* layer = Layer("Canvas");
    GameObject* box = Box("Box", layer, {200, 200});
    Add(box, "box");
    d.Step();
    j.Clear();
    // PointerDown runs a whole frame, which is why an Update follows the two pointer calls.
    d.PointerDown("Box");
    EXPECT_EQ(j.lines, (Lines{"box.enter", "box.down", "box.Update"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* bChild = GameObject::Create("BChild", b);
    Probe* pa = Add(a, "a");
    Probe* pb = Add(b, "b");
    Add(bChild, "bc");
    // Handles are used because the raw pointers must not be read after the objects are freed; a
    // handle turns false instead.
    Handle<GameObject> hb(b), hChild(bChild);
    Handle<Probe> hpb(pb);
    bool aliveDuringFrame = false;
    d.Step();
    pa->onUpdate = [&] {
        GameObject::Destroy(b);
        // Read straight after Destroy, inside the same Update, to show that the object, its probe
        // and its child are all still in place.
        aliveDuringFrame = hb && hpb && hChild && !b->children().empty();
        pa->onUpdate = nullptr;
    };
    j.Clear();
    d.Step();
    EXPECT_TRUE(aliveDuringFrame) << "handles stay set until the end of the frame";
    // The teardown goes over the subtree twice: OnDisable for parent and child first, then
    // OnDestroy for both.
    EXPECT_EQ(j.lines, (Lines{"a.Update", "b.Update", "bc.Update", "b.OnDisable", "bc.OnDisable",
                              "b.OnDestroy", "bc.OnDestroy"}))
        << "the doomed object still updates in the frame it was destroyed";
    EXPECT_FALSE(hb);
    EXPECT_FALSE(hpb);
    EXPECT_FALSE(hChild);
    EXPECT_EQ(d.Find("B"), nullptr);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesItsObject) {
    GameObject* o = GameObject::Create("O");
    Probe* keep = Add(o, "keep");
    Probe* drop = Add(o, "drop");
    Handle<Probe> hKeep(keep), hDrop(drop);
    d.Step();
    GameObject::Destroy(drop);
    EXPECT_TRUE(hDrop) << "not before the end of the frame";
    j.Clear();
    d.Step();
    EXPECT_FALSE(hDrop);
    EXPECT_TRUE(hKeep);
    EXPECT_EQ(o->components().size(), 1u);
    // Unlike the probes of a destroyed object, a component destroyed on its own gets no Update in
    // its last frame: only keep updates here.
    EXPECT_EQ(j.lines, (Lines{"keep.Update", "drop.OnDisable", "drop.OnDestroy"}));
}

TEST_F(Lifecycle, CreatedDuringUpdateStartsNextFrame) {
    GameObject* o = GameObject::Create("O");
    Probe* p = Add(o, "p");
    d.Step();
    p->onUpdate = [&] {
        // Awake and OnEnable run at once, inside p's Update, while Start and the first Update wait
        // for the next frame.
        Add(GameObject::Create("Late"), "late");
        p->onUpdate = nullptr;
    };
    j.Clear();
    d.Step();
    EXPECT_EQ(j.lines, (Lines{"p.Update", "late.Awake", "late.OnEnable"}));
    j.Clear();
    d.Step();
    EXPECT_EQ(j.lines, (Lines{"late.Start", "p.Update", "late.Update"}))
        << "every Start of the frame runs before the first Update";
}

namespace {
// The count rises only through the engine's calls, so after three steps it must be 3: the first
// step, which also does the Start, already includes an Update.
struct Counting : Component {
    int updates = 0;
    void Update() override {
        Component::Update(); // harmless
        ++updates;
    }
};
struct Derived : Counting {}; // inherits its Update from Counting
// It has no Update of its own, to check that Start does not depend on having one.
struct Silent : Component {
    int starts = 0;
    void Start() override { ++starts; }
};
} // namespace

TEST_F(Lifecycle, EveryClassWithAnUpdateGetsItEvenThroughABase) {
    GameObject* o = GameObject::Create("O");
    auto* counting = o->AddComponent<Counting>();
    auto* derived = o->AddComponent<Derived>();
    auto* silent = o->AddComponent<Silent>();
    d.Step(3);
    EXPECT_EQ(counting->updates, 3);
    EXPECT_EQ(derived->updates, 3);
    EXPECT_EQ(silent->starts, 1) << "a component without Update still starts";
}
