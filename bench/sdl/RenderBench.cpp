// One frame of 60 images and 40 labels at 1080 x 1920 with the software renderer.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

using namespace talom::engine;

namespace {
// A board-like screen: 60 images (card faces as SVG sprites, panels as plain and rounded rects,
// a few turned) and 40 labels (names, numbers, a paragraph).
void BuildBusyScene() {
    for (int i = 0; i < 60; ++i) {
        auto* o = GameObject::Create("Image" + std::to_string(i));
        o->transform().localPosition = {90.f + (i % 6) * 180, 160.f + (i / 6) * 170};
        o->transform().sizeDelta = {140, 196};
        o->transform().localRotation = i % 10 == 0 ? 8.f : 0.f;
        auto* img = o->AddComponent<Image>();
        if (i % 3 == 0) img->sprite = "demo/card";
        if (i % 3 == 1) img->cornerRadius = 24;
        img->color = i % 3 == 2 ? Colour::FromHex(0x1D2227, 0.92f) : Colour::White();
    }
    for (int i = 0; i < 40; ++i) {
        auto* o = GameObject::Create("Label" + std::to_string(i));
        o->transform().localPosition = {140.f + (i % 4) * 270, 120.f + (i / 4) * 180};
        o->transform().sizeDelta = {260, 90};
        auto* t = o->AddComponent<Text>();
        t->text = i % 2 ? "<color=#D94848>" + std::to_string(i) + "</color> HP" : "Crowbar of the night";
        t->fontSize = i % 2 ? 64 : 38;
        t->font = i % 2 ? FontFace::Display : FontFace::BodyBold;
        t->color = Colour::FromHex(0xE8E4DC);
    }
}
} // namespace

static void BM_DrawFrame_60Images40Labels(benchmark::State& state) {
    std::string error;
    auto platform = SdlPlatform::OpenOffscreen(1080, 1920, error);
    if (!platform) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine engine;
    BuildBusyScene();
    engine.Tick(1.f / 60);
    platform->DrawFrame(engine.root()); // the first frame fills the texture caches
    for (auto _ : state)
        platform->DrawFrame(engine.root());
}
BENCHMARK(BM_DrawFrame_60Images40Labels)->Unit(benchmark::kMillisecond)->Repetitions(5);
