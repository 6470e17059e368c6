// One Engine::Tick over a scene the size of a busy screen: 2,000 objects with a few
// components each (images, labels, buttons, small behaviours), 300 running tweens and
// 100 waiting routines, with the pointer resting over the scene (a raycast every frame).
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace talom::engine;

namespace {

// A small behaviour with an Update, as most game components have.
class Bob : public Component {
  public:
    float phase = 0;
    void Update() override { phase += Time::deltaTime; }
};

// A behaviour with routines that wait, as the board and panels keep.
class Waiter : public Component {
  public:
    bool ready = false;
    Routine WaitLong() { co_await WaitSeconds{1e6f}; }
    Routine WaitFlag() {
        co_await WaitUntil{[this] { return ready; }};
    }
};

constexpr int GROUPS = 40;
constexpr int PER_GROUP = 49; // 40 groups + 40 * 49 children = 2,000 objects

void BuildScene() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->transform().pivot = {0, 0};
    canvas->transform().sizeDelta = {1080, 1920};
    int made = 0;
    for (int g = 0; g < GROUPS; ++g) {
        GameObject* group = GameObject::Create("Group" + std::to_string(g), canvas);
        group->transform().localPosition = {540.f + (g % 4) * 10.f, 960.f + (g / 4) * 10.f};
        group->AddComponent<Bob>();
        if (g % 8 == 0) group->AddComponent<CanvasGroup>();
        for (int i = 0; i < PER_GROUP; ++i, ++made) {
            GameObject* o = GameObject::Create("Item" + std::to_string(i), group);
            o->transform().localPosition = {static_cast<float>((i % 7) * 120 - 360),
                                            static_cast<float>((i / 7) * 150 - 450)};
            o->transform().sizeDelta = {110, 140};
            o->AddComponent<Bob>();
            if (i % 2 == 0) o->AddComponent<Image>()->sprite = "cards/back";
            if (i % 3 == 0) {
                auto* t = o->AddComponent<Text>();
                t->text = "<color=red>" + std::to_string(i) + "</color> HP";
            }
            if (i % 7 == 0) o->AddComponent<Button>();
            if (made < 100) {
                auto* w = o->AddComponent<Waiter>();
                if (made % 2)
                    w->StartCoroutine(w->WaitLong());
                else
                    w->StartCoroutine(w->WaitFlag());
            }
            if (made < 300) {
                Handle<GameObject> h(o);
                Tween::Start(std::to_string(o->GetInstanceID()) + "_move", Vec2{0, 0}, Vec2{100, 100}, 1e6f,
                             Ease::CubicOut, [h](Vec2 v) {
                                 if (h) h->transform().localPosition = {v.x, v.y, 0};
                             });
            }
        }
    }
}

void BM_EngineTick(benchmark::State& state) {
    Engine engine;
    BuildScene();
    Input::QueuePointerMove({540, 960}); // the mouse rests over the board
    engine.Tick(1.f / 60);
    for (auto _ : state)
        engine.Tick(1.f / 60);
    state.counters["tweens"] = static_cast<double>(engine.tweens.Count());
    state.counters["routines"] = static_cast<double>(engine.routines.Count());
}
BENCHMARK(BM_EngineTick)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

// What a renderer pays on top of the tick: the sorted draw list of the same scene.
void BM_DrawListBuild(benchmark::State& state) {
    Engine engine;
    BuildScene();
    engine.Tick(1.f / 60);
    // Raise a few objects onto their own sorting layer, as a held card and a popup are.
    for (int g = 0; g < 3; ++g) {
        auto* canvas = engine.root()->FindDeep("Group" + std::to_string(g * 10))->AddComponent<Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingOrder = 5 + g;
    }
    std::vector<DrawItem> list; // kept from frame to frame, as a renderer does
    for (auto _ : state) {
        DrawList::Build(engine.root(), list);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["graphics"] = static_cast<double>(list.size());
}
BENCHMARK(BM_DrawListBuild)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
