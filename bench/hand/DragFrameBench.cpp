// One frame of a drag: a full board of nine cards, a fanned hand of seven, and one card held
// by the pointer, which sweeps across the board so the slots under it light up and go dark.
// Update (one engine tick, input and targeting included) and update plus draw (the software
// renderer, offscreen at 1080 x 1920) are measured apart.
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/EventSystem.h"
#include "game/data/Database.h"
#include "game/data/Persistence.h"
#include "game/encounter/Board.h"
#include "game/encounter/CardSlot.h"
#include "game/encounter/HandCards.h"
#include "game/scene/SceneBuilder.h"
#include "game/screens/GameManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

using namespace talom;
using namespace talom::engine;

namespace {

struct DragScene {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    game::SceneBuilder::Scene scene;

    DragScene() {
        Log::toStderr = false;
        auto dir = std::filesystem::temp_directory_path() / "talom-bench-hand";
        std::filesystem::create_directories(dir);
        game::Persistence::SetSaveFile((dir / "talom_sav.json").string());
        Random::InitState(11);
        scene = game::SceneBuilder::Build({});
        game::Database::Instance->GetSaveData().deck = {};
        // No wave dialogue: its panel would cover the hand.
        game::SceneBuilder::StartLocation(scene, game::SceneBuilder::FindLocation(""), false);
        Run(0.1f);
        const auto& cards = game::Database::Instance->GetCardsList();
        const char* board[] = {"Z-01", "WM-01", "Z-02", "HL-01", "Z-04", "S-01", "Z-05", "WM-02", "Z-01"};
        for (int i = 0; i < 9; ++i) {
            game::CardSlot* slot = scene.board->cardSlots[i];
            slot->RemoveCard();
            game::Board::Spawn(slot, cards.GetCard(board[i]), i != 1);
        }
        const char* hand[] = {"WM-01", "WM-02", "WM-03", "WR-01", "WM-05", "TOOL-01", "WM-08"};
        for (const char* id : hand) {
            game::HandCards::AddToHand(cards.GetCard(id), {540, 1000});
            Run(0.5f);
        }
        // Pick up the middle card (a weapon: the board targets stay up) and start sweeping.
        // The press lands on a point of the card that nothing covers (its neighbours in the
        // fan overlap it), as a finger would.
        RectTransform* card = game::HandCards::Cards()[3];
        const Vec2 lo = card->RectMin(), hi = card->RectMax();
        Vec2 at = card->position();
        for (Vec2 f :
             {Vec2{0.5f, 0.8f}, Vec2{0.5f, 0.6f}, Vec2{0.3f, 0.8f}, Vec2{0.7f, 0.8f}, Vec2{0.5f, 0.5f}}) {
            const Vec2 p =
                card->LocalToWorld().Apply({lo.x + (hi.x - lo.x) * f.x, lo.y + (hi.y - lo.y) * f.y});
            bool onCard = false;
            for (GameObject* hit = EventSystem::Raycast(engine->root(), p); hit && !onCard;
                 hit = hit->parent())
                onCard = hit == card->gameObject();
            if (onCard) {
                at = p;
                break;
            }
        }
        Input::QueuePointerDown(at);
        engine->Tick(1.f / 60);
        engine->Tick(1.f / 60);
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.f / 60)
            engine->Tick(1.f / 60);
    }
    // The pointer moves along a loop over the board every frame.
    void Move(int frame) {
        float a = static_cast<float>(frame) * 0.05f;
        Input::QueuePointerMove({540 + 330 * std::cos(a), 1050 + 420 * std::sin(a * 0.7f)});
    }
};

} // namespace

static void BM_DragFrame_Update(benchmark::State& state) {
    DragScene drag;
    int frame = 0;
    for (auto _ : state) {
        drag.Move(frame++);
        drag.engine->Tick(1.f / 60);
    }
    if (!game::HandCards::cardDragging) state.SkipWithError("the card was not held");
}
BENCHMARK(BM_DragFrame_Update)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_DragFrame_UpdateAndDraw(benchmark::State& state) {
    std::string error;
    auto platform = SdlPlatform::OpenOffscreen(1080, 1920, error);
    if (!platform) {
        state.SkipWithError(error.c_str());
        return;
    }
    DragScene drag;
    // Warmed outside the timed loop, as in a game that has been playing for a while.
    int frame = 0;
    for (; frame < 60; ++frame) {
        drag.Move(frame);
        drag.engine->Tick(1.f / 60);
        platform->DrawFrame(drag.engine->root());
    }
    for (auto _ : state) {
        drag.Move(frame++);
        drag.engine->Tick(1.f / 60);
        platform->DrawFrame(drag.engine->root());
    }
    if (!game::HandCards::cardDragging) state.SkipWithError("the card was not held");
}
BENCHMARK(BM_DragFrame_UpdateAndDraw)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
