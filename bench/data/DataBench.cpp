// Wave generation over a large pool, and one save write and one read.
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/data/Globals.h"
#include "game/data/Persistence.h"
#include "game/data/SOLevel.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

using namespace talom;
using namespace talom::game;

namespace {

// Appends `count` new cards to whatever the list already holds, with ids from prefix-1 upwards and
// no zero padding. The chances step by 37 modulo 90, giving 5, 42, 79, 26 and so on; 37 and 90
// share no factor, so forty cards get forty different values between 5 and 94.
template <class T> void Fill(std::vector<std::shared_ptr<T>>& list, const char* prefix, int count) {
    for (int i = 0; i < count; ++i) {
        auto card = std::make_shared<T>();
        card->id = std::string(prefix) + "-" + std::to_string(i + 1);
        card->spawnChance = 5 + (i * 37) % 90;
        list.push_back(card);
    }
}

// A location with forty cards of each kind in its pool, on a wave dealing nine.
SOLevel LargeLevel() {
    SOLevel level;
    level.name = "Bench";
    level.waves = 30;
    level.syringe = std::make_shared<SOSyringe>();
    level.toolbox = std::make_shared<SOToolBox>();
    level.money = std::make_shared<SOMoney>();
    Fill(level.zombies, "Z", 40);
    Fill(level.weaponMelees, "WM", 40);
    Fill(level.weaponRanges, "WR", 40);
    Fill(level.weaponExplosives, "WE", 40);
    Fill(level.heals, "HL", 40);
    Fill(level.searchables, "S", 40);
    level.zombieFrequency = 60;
    level.weaponMeleeFrequency = level.weaponRangeFrequency = level.healFrequency = 35;
    level.weaponExplosiveFrequency = level.syringeFrequency = level.toolboxFrequency = 15;
    level.searchableFrequency = level.moneyFrequency = 35;
    return level;
}

void BM_GetWaveCards(benchmark::State& state) {
    // The library may call this function several times while it settles on an iteration count;
    // reseeding here starts each call from the same random state.
    engine::Random::InitState(1);
    SOLevel authored = LargeLevel();
    authored.SetCurrentWave(2);
    // Wave 2's frequencies, then a wave of nine cards from there on.
    authored.GetWaveCards();
    std::size_t dealt = 0;
    for (auto _ : state) {
        // A fresh copy each pass keeps one wave's changes from carrying into the next. The copy is
        // inside the timing, but it copies shared pointers to the cards, not the cards themselves.
        SOLevel level = authored;
        level.SetCurrentWave(2);
        level.ApplyWaveFrequencies(2);
        level.BuildPool();
        CardList cards;
        level.Draw(cards, 9);
        level.BalanceCards(cards);
        dealt += cards.size();
        benchmark::DoNotOptimize(cards.data());
    }
    // The total is divided by the iterations: 9,000 cards over 1,000 passes would show as 9.
    state.counters["cards"] =
        benchmark::Counter(static_cast<double>(dealt), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GetWaveCards);

// A save folder of its own for the file benchmarks.
std::string BenchSaveFile() {
    // The random suffix keeps runs, and repeated calls within one run, out of each other's
    // folders.
    auto dir =
        std::filesystem::temp_directory_path() / ("talom-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    return (dir / "talom_sav.json").string();
}

SaveData PlayedRecord() {
    SaveData data = Globals::FreshSaveData();
    data.name = "Bench Player";
    data.day = 48;
    // Ids run WM-01 to WM-09, then the tenth entry is WM-01 again.
    for (int i = 0; i < 10; ++i)
        data.deck.push_back("WM-0" + std::to_string(i % 9 + 1) + ":3");
    for (int i = 0; i < 40; ++i)
        data.storage.push_back("HL-0" + std::to_string(i % 9 + 1) + ":1");
    return data;
}

void BM_SaveWrite(benchmark::State& state) {
    engine::Log::toStderr = false;
    const std::string file = BenchSaveFile();
    Persistence::SetSaveFile(file);
    SaveData data = PlayedRecord();
    for (auto _ : state) {
        auto result = Persistence::Save(data);
        if (!result) state.SkipWithError(result.error.c_str());
    }
    // The save file sits directly in its own folder, so removing the parent clears everything this
    // call made.
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
}
// Wall-clock time, because time spent waiting for the disk does not count as CPU time.
BENCHMARK(BM_SaveWrite)->UseRealTime();

// The record is written once before the loop, so the write stays out of the timing.
void BM_SaveRead(benchmark::State& state) {
    engine::Log::toStderr = false;
    const std::string file = BenchSaveFile();
    Persistence::SetSaveFile(file);
    (void)Persistence::Save(PlayedRecord());
    for (auto _ : state) {
        SaveData data = Persistence::GetSaveData();
        benchmark::DoNotOptimize(data.deck.data());
    }
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
}
BENCHMARK(BM_SaveRead)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
