// Recording's cost per step of play: the real game on its title screen with the pointer
// moving every step (the most a player sends), stepped without a recording, with the
// recorder (events noted, the file rewritten every half minute of play), and played back
// from that recording.
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/platform/Log.h"
#include "game/data/Persistence.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/Replays.h"
#include "game/scene/SceneBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

using namespace talom;
using namespace talom::engine;

namespace {

struct Game {
    std::unique_ptr<Engine> engine;
    Game() {
        Log::toStderr = false;
        auto dir = std::filesystem::temp_directory_path() / "talom-bench-replay";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        game::Persistence::SetSaveFile((dir / "talom_sav.json").string());
        game::Replays::SeedSession(9);
        engine = std::make_unique<Engine>();
        game::SceneBuilder::Build({});
        for (int i = 0; i < 120; ++i)
            engine->Step(); // the title has come in
    }
};

// A mouse wandering over the title, never resting: one move a step, a few pixels at a time
// in a drifting direction, at whole pixels of the default 540 x 960 window (two canvas units
// each), as a window reports them.
void Move(long n) {
    static uint64_t seed = 1;
    static float x = 270, y = 650, heading = 0;
    if (n == 0) seed = 1, x = 270, y = 650, heading = 0;
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    heading += (static_cast<float>(seed >> 40) / 16777216.f - 0.5f) * 0.6f;
    x = std::clamp(x + 4 * std::cos(heading), 20.f, 520.f);
    y = std::clamp(y + 4 * std::sin(heading), 500.f, 900.f);
    Input::QueuePointerMove({2 * std::round(x), 2 * std::round(y)});
}

void BM_Step_Plain(benchmark::State& state) {
    Game g;
    long n = 0;
    for (auto _ : state) {
        Move(n++);
        g.engine->Step();
    }
}
BENCHMARK(BM_Step_Plain);

void BM_Step_Recorded(benchmark::State& state) {
    Game g;
    game::ReplayRecorder recorder(*g.engine, game::Replays::Folder() + "/bench.replay", 9);
    long n = 0;
    for (auto _ : state) {
        Move(n++);
        g.engine->Step();
    }
    recorder.Flush();
    state.counters["events"] = static_cast<double>(recorder.segment().events.size());
    // The file after this many steps of a finger that never rests (the most a session sends).
    state.counters["KiB_per_hour"] =
        benchmark::Counter(static_cast<double>(std::filesystem::file_size(recorder.path())) / 1024.0 *
                           (216000.0 / static_cast<double>(n)));
}
BENCHMARK(BM_Step_Recorded);

void BM_Step_PlayedBack(benchmark::State& state) {
    game::ReplaySegment segment;
    {
        Game g;
        game::ReplayRecorder recorder(*g.engine, game::Replays::Folder() + "/bench.replay", 9);
        for (long n = 0; n < 20000; ++n) {
            Move(n);
            g.engine->Step();
        }
        segment = recorder.segment();
    }
    Game g;
    game::ReplayPlayer player(*g.engine, segment);
    for (auto _ : state) {
        if (player.Done()) {
            state.SkipWithError("the recording ran out");
            break;
        }
        g.engine->Step();
    }
}
BENCHMARK(BM_Step_PlayedBack)->Iterations(15000);

} // namespace
