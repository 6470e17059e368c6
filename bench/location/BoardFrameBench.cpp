// One frame of a full board: nine cards (breathing zombie faces among them), a running
// shake and three floating texts, with the game's real scene. Update (one engine tick) and
// draw (the software renderer, offscreen at 1080 x 1920) are measured apart and together.
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/sdl/SdlPlatform.h"
#include "game/data/Database.h"
#include "game/data/Persistence.h"
#include "game/data/SOZombie.h"
#include "game/encounter/Board.h"
#include "game/encounter/CardSlot.h"
#include "game/scene/SceneBuilder.h"
#include "game/screens/GameManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace talom;
using namespace talom::engine;

namespace {

// A scene with a full board that keeps moving: the zombies breathe; the caller shakes the
// board and floats texts so they run during the measured frames.
struct BoardScene {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    game::SceneBuilder::Scene scene;

    BoardScene() {
        Log::toStderr = false;
        auto dir = std::filesystem::temp_directory_path() / "talom-bench-board";
        std::filesystem::create_directories(dir);
        game::Persistence::SetSaveFile((dir / "talom_sav.json").string());
        Random::InitState(9);
        scene = game::SceneBuilder::Build({});
        game::LevelPtr level = game::SceneBuilder::FindLocation("");
        game::SceneBuilder::StartLocation(scene, level);
        engine->Tick(1.f / 60);
        engine->Tick(1.f / 60);
        const auto& cards = game::Database::Instance->GetCardsList();
        const char* ids[] = {"Z-01", "WM-01", "Z-02", "HL-01", "Z-04", "S-01", "Z-06", "WM-02", "Z-01"};
        for (int i = 0; i < 9; ++i) {
            game::CardSlot* slot = scene.board->cardSlots[i];
            slot->RemoveCard();
            game::Board::Spawn(slot, cards.GetCard(ids[i]), i % 4 != 3);
        }
        for (int i = 0; i < 40; ++i)
            engine->Tick(1.f / 60); // cards land
    }
    // Keeps a shake and three floating texts running.
    void Stir(int frame) {
        if (frame % 25 == 0) {
            scene.gameManager->ShakeScreen(100, 2);
            for (int i = 0; i < 3; ++i)
                scene.gameManager->SpawnSlidingText(scene.board->cardSlots[i * 3]->gameObject(), "-3",
                                                    Colour(1, 0.92f, 0.016f, 1), 80, -50);
        }
    }
};

} // namespace

static void BM_BoardFrame_Update(benchmark::State& state) {
    BoardScene board;
    int frame = 0;
    for (auto _ : state) {
        board.Stir(frame++);
        board.engine->Tick(1.f / 60);
    }
}
BENCHMARK(BM_BoardFrame_Update)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_BoardFrame_UpdateAndDraw(benchmark::State& state) {
    std::string error;
    auto platform = SdlPlatform::OpenOffscreen(1080, 1920, error);
    if (!platform) {
        state.SkipWithError(error.c_str());
        return;
    }
    BoardScene board;
    // Warmed outside the timed loop: the pictures are made at their sizes and the ready-made
    // draws are in place, as in a game that has been playing for a while.
    int frame = 0;
    for (; frame < 60; ++frame) {
        board.Stir(frame);
        board.engine->Tick(1.f / 60);
        platform->DrawFrame(board.engine->root());
    }
    for (auto _ : state) {
        board.Stir(frame++);
        board.engine->Tick(1.f / 60);
        platform->DrawFrame(board.engine->root());
    }
}
BENCHMARK(BM_BoardFrame_UpdateAndDraw)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
