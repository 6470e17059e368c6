// Rank lookups must not slow down as players pile up ahead: the same lookup is timed
// with 1,000 and 1,000,000 stored players (compare the two). Also the cost of one upload.
#include "server/core/Leaderboard.h"
#include "server/core/PlayerKey.h"
#include "server/core/RankIndex.h"
#include "server/core/Store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <unistd.h>

namespace {

using namespace talom::server;

std::string PlayerId(std::int64_t i) {
    return "bench-player-" + std::to_string(i);
}

// A store filled with `players` runs, kept for the whole process.
struct Filled {
    std::filesystem::path folder;
    std::unique_ptr<Store> store;
    std::unique_ptr<Leaderboard> board;
};

Filled& FilledStore(std::int64_t players) {
    static std::map<std::int64_t, Filled> made;
    auto it = made.find(players);
    if (it != made.end()) return it->second;
    Filled& f = made[players];
    f.folder = std::filesystem::temp_directory_path() /
               ("talom_bench_" + std::to_string(::getpid()) + "_" + std::to_string(players));
    std::filesystem::create_directories(f.folder);
    f.store = Store::Open("sqlite:" + (f.folder / "leaderboard.sqlite").string());
    std::mt19937 random(42);
    std::vector<RunToStore> batch;
    for (std::int64_t i = 0; i < players; ++i) {
        RunToStore run;
        run.digest = PlayerKey::Digest(PlayerId(i));
        run.handle = PlayerKey::Handle(run.digest);
        run.userName = "Player " + std::to_string(i);
        run.deviceModel = "Linux PC";
        run.mapName = "Outskirts";
        run.levelName = "Gas Station";
        // Many players on few day counts, as on a real board: lots of ties.
        run.days = 1 + static_cast<std::int64_t>(random() % 200);
        run.zombiesKilled = static_cast<std::int64_t>(random() % 2000);
        batch.push_back(std::move(run));
        if (batch.size() == 50000 || i + 1 == players) {
            f.store->SaveMany(batch, 1700000000);
            batch.clear();
        }
    }
    f.board = std::make_unique<Leaderboard>(*f.store, Leaderboard::Options{});
    f.board->Sync();
    return f;
}

void CleanUp() {
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec)) {
        if (entry.path().filename().string().rfind("talom_bench_" + std::to_string(::getpid()) + "_", 0) ==
            0) {
            std::filesystem::remove_all(entry.path(), ec);
        }
    }
}

// The whole "?user_id=" answer: digest, record fetch and rank, for random players.
void BM_UserLookup(benchmark::State& state) {
    Filled& f = FilledStore(state.range(0));
    std::mt19937 random(7);
    for (auto _ : state) {
        std::string body = f.board->UserJson(PlayerId(static_cast<std::int64_t>(random() % state.range(0))));
        benchmark::DoNotOptimize(body);
    }
    state.SetLabel(std::to_string(f.board->Players()) + " players");
}
BENCHMARK(BM_UserLookup)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// One page read at 1,000,000 players: the first page against the last, with the page
// cache off, right after a change near the top (as the service meets it: nothing is
// settled by hand). Deep pages must cost what the first one does.
void BM_Page(benchmark::State& state) {
    Filled& f = FilledStore(state.range(0));
    Leaderboard::Options uncached;
    uncached.cachedPages = 0;
    static std::map<std::int64_t, std::unique_ptr<Leaderboard>> boards;
    std::unique_ptr<Leaderboard>& board = boards[state.range(0)];
    if (!board) {
        board = std::make_unique<Leaderboard>(*f.store, uncached);
        board->Sync();
    }
    Upload top;
    top.userId = "bench-top-" + std::to_string(state.range(1));
    top.userName = "Top";
    top.days = 100000;
    board->Save(top);
    board->Sync();
    // The last full page.
    int last = static_cast<int>(board->Players() / 10);
    int page = state.range(1) == 0 ? 1 : last;
    for (auto _ : state) {
        std::string body = board->PageJson(page);
        benchmark::DoNotOptimize(body);
    }
    state.SetLabel("page " + std::to_string(page));
}
BENCHMARK(BM_Page)->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMicrosecond);

// The record fetch alone, by the digest of the identifier.
void BM_FindByDigest(benchmark::State& state) {
    Filled& f = FilledStore(state.range(0));
    std::mt19937 random(7);
    for (auto _ : state) {
        auto record = f.store->FindByDigest(
            PlayerKey::Digest(PlayerId(static_cast<std::int64_t>(random() % state.range(0)))));
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_FindByDigest)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The rank step alone, in the in-memory ranking.
void BM_RankOf(benchmark::State& state) {
    RankIndex index;
    std::mt19937 random(3);
    std::vector<RankKey> keys;
    std::vector<RankRow> rows;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        RankKey key{1 + static_cast<std::int64_t>(random() % 200), static_cast<std::int64_t>(random() % 2000),
                    i + 1};
        rows.push_back({i + 1, key.days, key.zombiesKilled, key.seq, i + 1});
        keys.push_back(key);
    }
    index.Apply(rows);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.RankOf(keys[i]));
        i = (i + 7919) % keys.size();
    }
}
BENCHMARK(BM_RankOf)->Arg(1000)->Arg(1000000)->Unit(benchmark::kNanosecond);

// One upload through the core (a committed, synced transaction), on SQLite or on
// PostgreSQL when TALOM_TEST_PG names one.
void Uploads(benchmark::State& state, const std::string& url) {
    std::unique_ptr<Store> store;
    try {
        store = Store::Open(url);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    Leaderboard board(*store, Leaderboard::Options{});
    std::int64_t i = 0;
    std::string prefix = "upload-" + std::to_string(::getpid()) + "-";
    for (auto _ : state) {
        Upload upload;
        upload.userId = prefix + std::to_string(i++);
        upload.userName = "Uploader";
        upload.days = 1 + i % 300;
        upload.zombiesKilled = i % 5000;
        board.Save(upload);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_UploadSqlite(benchmark::State& state) {
    auto folder =
        std::filesystem::temp_directory_path() / ("talom_bench_" + std::to_string(::getpid()) + "_uploads");
    std::filesystem::create_directories(folder);
    Uploads(state, "sqlite:" + (folder / "leaderboard.sqlite").string());
}
BENCHMARK(BM_UploadSqlite)->Unit(benchmark::kMicrosecond);

void BM_UploadPostgres(benchmark::State& state) {
    const char* url = std::getenv("TALOM_BENCH_PG");
    if (!url || !*url) {
        state.SkipWithError("set TALOM_BENCH_PG to a PostgreSQL database to measure it");
        return;
    }
    Uploads(state, url);
}
BENCHMARK(BM_UploadPostgres)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CleanUp();
    return 0;
}
