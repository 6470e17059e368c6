// The pointer event rules the drag-and-drop of the game depends on.
#include "Probe.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Outline.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

using namespace talom::test;
using Lines = std::vector<std::string>;

namespace {

// Drives a simulated pointer over boxes at known canvas positions and compares what they report
// with the expected order of calls. Objects built by Target log into the shared journal, which a
// test clears once its setup is done, so that only the calls under test remain for Events to
// filter. Other tests skip the pointer and ask EventSystem::Raycast directly which object wins at
// a point. The last test builds a driver of its own and checks the draw list, with its sorting,
// alpha and masks.
class PointerRules : public ::testing::Test {
  protected:
    Journal j; // before the driver: the teardown still logs into it
    Driver d;
    // Members initialise in declaration order: the driver has to exist before objects are created,
    // and the layer before the targets that use it as their parent.
    GameObject* layer = Layer("Canvas");
    // Three targets side by side: A at x 200, B at 400, C at 600.
    GameObject* a = Target("A", {200, 500});
    GameObject* b = Target("B", {400, 500});
    GameObject* c = Target("C", {600, 500});

    // A null parent means the shared layer. The journal tag is the name in lower case, so "A" logs
    // "a.down". With Box's default size of 100, A covers x 150 to 250 and y 450 to 550.
    GameObject* Target(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject* o = Box(name, parent ? parent : layer, at);
        std::string tag = name;
        // The cast to unsigned char matters because tolower is undefined for negative char values.
        for (auto& ch : tag)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        o->AddComponent<Probe>(j, tag);
        return o;
    }
    // Only the pointer calls (not the lifecycle).
    Lines Events() const {
        Lines out;
        for (auto& l : j.lines) {
            // Lifecycle names start with a capital and pointer names do not, so "a.Awake" is
            // dropped and "a.down" kept. New log lines must follow this spelling to be sorted
            // correctly.
            auto dot = l.find('.');
            char first = l[dot + 1];
            if (first >= 'a' && first <= 'z') out.push_back(l);
        }
        return out;
    }
};

struct DragCase {
    const char* name;
    std::vector<Vec2> path; // down at the first point, moves, up at the last
    Lines expected;
};

} // namespace

// A click needs the press and the release on the same object, though the pointer may leave in
// between. The up goes to the pressed object wherever the release happens, and a press on nothing
// yields neither up nor click.
TEST_F(PointerRules, DragAcrossTargetsDeliversExactlyTheRightEvents) {
    const Vec2 A{200, 500}, B{400, 500}, C{600, 500}, nowhere{900, 1500};
    const DragCase cases[] = {
        {"tap", {A, A}, {"a.enter", "a.down", "a.up", "a.click"}},
        {"from A across B to C",
         {A, B, C},
         {"a.enter", "a.down", "a.exit", "b.enter", "b.exit", "c.enter", "a.up"}},
        {"from A across B and back to A",
         {A, B, A},
         {"a.enter", "a.down", "a.exit", "b.enter", "b.exit", "a.enter", "a.up", "a.click"}},
        {"from A off every target", {A, nowhere}, {"a.enter", "a.down", "a.exit", "a.up"}},
        {"from nowhere onto C", {nowhere, C}, {"c.enter"}},
    };
    for (const DragCase& k : cases) {
        SCOPED_TRACE(k.name);
        // The previous case may end hovering a target, as the second one does on C. Moving off
        // first puts that exit into the journal before it is cleared, instead of into this case's
        // result.
        d.PointerMove(nowhere); // start from a clean hover state
        j.Clear();
        d.PointerDown(k.path.front());
        for (std::size_t i = 1; i < k.path.size(); ++i)
            d.PointerMove(k.path[i]);
        d.PointerUp(k.path.back());
        EXPECT_EQ(Events(), k.expected);
    }
}

TEST_F(PointerRules, DownBubblesToTheFirstObjectWithAHandler) {
    // Art is centred on A and drawn over it, so the tap at (200, 500) lands on Art and the calls
    // have to climb to its parent.
    GameObject* art = Box("Art", a, {0, 0}, {40, 40}); // a graphic with no handler on A
    (void)art;
    j.Clear();
    d.Tap(Vec2{200, 500});
    EXPECT_EQ(Events(), (Lines{"a.enter", "a.down", "a.up", "a.click"}));
}

namespace {
// A panel that only wants downs (to close a menu, say).
struct DownOnly : Component, IPointerDownHandler {
    // Starts out unset, so a test must assign it right after AddComponent, before any pointer call
    // can arrive.
    Journal* j;
    void OnPointerDown(const PointerEventData&) override { j->Add("panel.down"); }
};
// Has no down handler, so a press on it is free to bubble to a parent that takes downs.
struct ClickOnly : Component, IPointerClickHandler {
    Journal* j;
    void OnPointerClick(const PointerEventData&) override { j->Add("button.click"); }
};
} // namespace

// The handlers for down and click are looked up separately: the panel takes the down, yet the
// button under the same press still gets its click.
TEST_F(PointerRules, AClickHandlerInsideAPanelThatTakesDownsStillClicks) {
    GameObject* panel = Box("Panel", layer, {540, 1400}, {600, 300});
    panel->AddComponent<DownOnly>()->j = &j;
    GameObject* button = Box("Button", panel, {0, 0}, {200, 100});
    button->AddComponent<ClickOnly>()->j = &j;
    j.Clear();
    d.Tap("Button");
    EXPECT_EQ(Events(), (Lines{"panel.down", "button.click"}));
    j.Clear();
    d.PointerDown("Button");
    // x 790 lies within the panel (240 to 840) but beyond the button (440 to 640), so the release
    // no longer finds the click handler that was pressed.
    d.PointerUp(Vec2{540 + 250, 1400}); // released on the panel, off the button
    EXPECT_TRUE(j.Only("button").empty());
}

TEST_F(PointerRules, UpGoesToThePressedObjectEvenWhenItMoved) {
    d.PointerDown("A");
    // A now covers x 550 to 650 and y 850 to 950, so the release at its old place hits nothing. It
    // still gets the up, after its exit, but no click.
    a->transform().localPosition = {600, 900}; // the card follows the finger, say
    j.Clear();
    d.PointerUp(Vec2{200, 500});
    EXPECT_EQ(Events(), (Lines{"a.exit", "a.up"}));
}

TEST_F(PointerRules, CanvasThatReceivesNoRaycastsLetsTheSlotUnderItGetEnterAndExit) {
    // A held card floats over B on its own sorting layer and must not hide B.
    GameObject* held = Target("Held", {400, 500});
    auto* canvas = held->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 10;
    canvas->receivesRaycasts = false;
    // Face has no handler, so a hit on it would bubble to Held. This checks that the canvas
    // setting reaches child graphics, not just the canvas's own object.
    GameObject* face = Box("Face", held, {0, 0}); // its child graphic is transparent too
    (void)face;
    d.PointerMove(Vec2{900, 1500});
    j.Clear();
    d.PointerMove(Vec2{400, 500});
    EXPECT_EQ(Events(), (Lines{"b.enter"}));
    j.Clear();
    d.PointerMove(Vec2{900, 1500});
    EXPECT_EQ(Events(), (Lines{"b.exit"}));

    canvas->receivesRaycasts = true; // put down: it catches the pointer again
    j.Clear();
    d.PointerMove(Vec2{400, 500});
    EXPECT_EQ(Events(), (Lines{"held.enter"}));
}

TEST_F(PointerRules, GroupThatDoesNotBlockRaycastsIsTransparent) {
    // Created after A at the same spot, so it lies on top and would win the raycast if its group
    // blocked.
    GameObject* veil = Target("Veil", {200, 500});
    veil->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(EventSystem::Raycast(d.root(), {200, 500}), a);
}

TEST_F(PointerRules, RaycastOrderBySortingOrderThenDrawOrder) {
    // Two boxes over the same point, in hierarchy order first then second.
    struct Case {
        const char* name;
        // Since -1 stands for "no canvas", it cannot be used here as a real sorting order. A box
        // without a canvas sorts at 0, which is why it beats -3.
        int firstOrder; // sorting order of the first box's canvas (-1: no canvas)
        int secondOrder;
        const char* winner;
    };
    const Case cases[] = {
        {"later in the hierarchy draws on top", -1, -1, "Second"},
        {"a higher sorting order beats draw order", 5, -1, "First"},
        {"a lower sorting order loses to the default", -1, -3, "First"},
        {"equal sorting orders fall back to draw order", 2, 2, "Second"},
        {"both sorted: higher wins", 7, 3, "First"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* top = Layer("Stack");
        GameObject* first = Box("First", top, {800, 1200});
        GameObject* second = Box("Second", top, {800, 1200});
        for (auto [o, order] : {std::pair{first, k.firstOrder}, std::pair{second, k.secondOrder}})
            if (order != -1) {
                auto* cv = o->AddComponent<Canvas>();
                cv->overrideSorting = true;
                cv->sortingOrder = order;
            }
        GameObject* hit = EventSystem::Raycast(d.root(), {800, 1200});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name, k.winner);
        // The next round stacks its boxes at the same point, so this pair must go first.
        // Destruction completes at the end of a frame, hence the step.
        GameObject::Destroy(top);
        d.Step();
    }
}

TEST_F(PointerRules, ANestedChildOfASortedCanvasSortsWithIt) {
    GameObject* sorted = Layer("Sorted");
    auto* cv = sorted->AddComponent<Canvas>();
    cv->overrideSorting = true;
    cv->sortingOrder = 4;
    // By hierarchy alone A would now cover Deep at (200, 500), so only the sorting order of 4 can
    // make Deep win.
    sorted->SetAsFirstSibling(); // drawn before everything else in the hierarchy
    // A plain level without canvas or graphic, to show that the order passes down through more
    // than one generation.
    GameObject* inner = GameObject::Create("Inner", sorted);
    Box("Deep", inner, {200, 500});
    EXPECT_EQ(EventSystem::Raycast(d.root(), {200, 500})->name, "Deep");
}

TEST_F(PointerRules, EnterAndExitFollowAPanelAppearingUnderAStillPointer) {
    GameObject* panel = Target("Panel", {400, 500}, nullptr);
    panel->transform().sizeDelta = {800, 300}; // covers A, B and C
    // Hidden before the press, so that B and not the panel becomes the pressed object.
    panel->SetActive(false);
    d.PointerDown(Vec2{400, 500});
    EXPECT_EQ(Events(), (Lines{"b.enter", "b.down"}));
    j.Clear();
    panel->SetActive(true);
    d.Step();
    EXPECT_EQ(Events(), (Lines{"b.exit", "panel.enter"})) << "no pointer event, yet the hover moved";
    j.Clear();
    panel->SetActive(false);
    d.Step();
    EXPECT_EQ(Events(), (Lines{"b.enter"})) << "an inactive panel gets no exit; B is entered again";
    j.Clear();
    // The press outlived the hover leaving B and coming back, so releasing over B still counts as
    // a click.
    d.PointerUp();
    EXPECT_EQ(Events(), (Lines{"b.up", "b.click"}));
}

TEST_F(PointerRules, InactiveOrDestroyedTargetsAreNotHit) {
    b->SetActive(false);
    EXPECT_EQ(EventSystem::Raycast(d.root(), {400, 500}), nullptr);
    // No step follows, so the raycast runs while the object still awaits its removal at the end of
    // the frame.
    GameObject::Destroy(c);
    EXPECT_EQ(EventSystem::Raycast(d.root(), {600, 500}), nullptr) << "doomed objects are skipped at once";
    a->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(EventSystem::Raycast(d.root(), {200, 500}), nullptr);
}

TEST_F(PointerRules, RotatedAndScaledRectanglesAreHitWhereTheyAreDrawn) {
    GameObject* bar = Box("Bar", layer, {500, 1000}, {400, 40});
    // The bar covered x 300 to 700 and y 980 to 1020; turned, it covers x 480 to 520 and y 800 to
    // 1200. So (500, 1150) becomes a hit and (650, 1000) stops being one.
    bar->transform().localRotation = 90; // now tall and thin
    EXPECT_EQ(EventSystem::Raycast(d.root(), {500, 1150}), bar);
    EXPECT_EQ(EventSystem::Raycast(d.root(), {650, 1000}), nullptr);
    // A zero scale leaves no area and a transform that cannot be inverted, so neither the bar's
    // own centre nor the origin may count as a hit.
    bar->transform().localScale = {0, 0, 1}; // shrunk to nothing
    EXPECT_EQ(EventSystem::Raycast(d.root(), {500, 1000}), nullptr);
    EXPECT_EQ(EventSystem::Raycast(d.root(), {0, 0}), nullptr);
}

TEST_F(PointerRules, ARectMaskClipsRaycastsToItsWindow) {
    GameObject* window = GameObject::Create("Window", layer);
    window->transform().localPosition = {540, 1000};
    window->transform().sizeDelta = {400, 200};
    window->AddComponent<RectMask>();
    // The window spans y 900 to 1100 and this row 1100 to 1200.
    GameObject* row = Box("Row", window, {0, 150}, {400, 100}); // scrolled up, out of the window
    Box("Inside", window, {0, 0}, {400, 100});
    EXPECT_EQ(EventSystem::Raycast(d.root(), {540, 1150}), nullptr) << "drawn there, but clipped away";
    EXPECT_EQ(EventSystem::Raycast(d.root(), {540, 1000})->name, "Inside");
    // The row now spans y 1010 to 1110 and the window ends at 1100, so 1095 hits the row while
    // 1105 is on the row but clipped.
    row->transform().localPosition = {0, 60}; // half inside
    EXPECT_EQ(EventSystem::Raycast(d.root(), {540, 1095}), row);
    EXPECT_EQ(EventSystem::Raycast(d.root(), {540, 1105}), nullptr);
}

TEST(DrawOrder, SortedBySortingOrderThenHierarchyWithGroupAlphaAndMasks) {
    Driver d;
    GameObject* top = Layer("Top");
    // Order 0 adds no canvas, so those boxes take the default order and sort among themselves by
    // hierarchy.
    auto place = [&](const std::string& name, int order) {
        GameObject* o = Box(name, top, {100, 100});
        if (order != 0) {
            auto* cv = o->AddComponent<Canvas>();
            cv->overrideSorting = true;
            cv->sortingOrder = order;
        }
        return o;
    };
    place("a0", 0);
    GameObject* b5 = place("b5", 5);
    place("c-2", -2);
    place("d5", 5);
    place("e0", 0);
    place("f3", 3);
    // Created after d5 but drawn before it: at equal order the hierarchy is walked depth first, so
    // a child follows its parent ahead of the parent's next sibling.
    Box("b5child", b5, {0, 0}); // sorts with its canvas
    auto* group = b5->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    group->blocksRaycasts = false;
    GameObject* window = GameObject::Create("Window", top);
    window->AddComponent<RectMask>();
    Box("masked", window, {0, 0});
    std::vector<std::string> names;
    for (const DrawItem& it : DrawList::Build(d.root()))
        names.push_back(it.graphic->gameObject()->name);
    // Window itself is missing because it has no graphic. The indices used below refer to this
    // order: 3 is masked, 5 is b5, 6 its child and 7 is d5.
    EXPECT_EQ(names, (Lines{"c-2", "a0", "e0", "masked", "f3", "b5", "b5child", "d5"}));

    std::vector<DrawItem> items;
    DrawList::Build(d.root(), items);
    // The second call must replace the contents, not append to them, or the size check below would
    // see sixteen items instead of eight.
    DrawList::Build(d.root(), items); // a kept buffer gives the same list again
    ASSERT_EQ(items.size(), names.size());
    EXPECT_FLOAT_EQ(items[5].alpha, 0.5f);
    EXPECT_FLOAT_EQ(items[6].alpha, 0.5f);
    EXPECT_FALSE(items[6].raycastable);
    EXPECT_TRUE(items[7].raycastable);
    EXPECT_EQ(items[3].mask, window);
    EXPECT_EQ(items[2].mask, nullptr);
    EXPECT_NEAR(items[6].world.tx, 100, 1e-4) << "world transforms carried down";
}
