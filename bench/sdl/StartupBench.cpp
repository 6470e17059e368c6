// From starting the talom process to its first presented frame (and the process ending):
// `talom --scene engine-demo --exit-after-frames 1`, with the display this machine has.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {
int Run(const std::string& env, const std::string& args) {
    std::string cmd = env + " '" TALOM_BIN "' " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A scratch folder for the benchmark's save file and screenshot.
std::string Scratch() {
    static const std::string dir = (std::filesystem::temp_directory_path() / "talom-bench").string();
    std::filesystem::create_directories(dir);
    return dir;
}

void Startup(benchmark::State& state, const std::string& env, const std::string& args) {
    std::string data = "--data-dir '" + Scratch() + "/data'";
    if (Run(env, args + " " + data) != 0) {
        state.SkipWithError("talom could not start here");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Run(env, args + " " + data));
}
} // namespace

// A window on the display of the session (X11 when $DISPLAY is set, else SDL's offscreen
// video driver), hardware renderer when one exists.
static void BM_StartupToFirstFrame_Window(benchmark::State& state) {
    std::string env =
        std::getenv("DISPLAY") ? "SDL_AUDIODRIVER=dummy" : "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen";
    Startup(state, env, "--scene engine-demo --exit-after-frames 1");
}
BENCHMARK(BM_StartupToFirstFrame_Window)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// SDL's dummy video driver: the software renderer, no display at all.
static void BM_StartupToFirstFrame_Software(benchmark::State& state) {
    Startup(state, "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy",
            "--scene engine-demo --exit-after-frames 1");
}
BENCHMARK(BM_StartupToFirstFrame_Software)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// The headless screenshot: start, build, one frame, PNG written.
static void BM_StartupToScreenshot(benchmark::State& state) {
    Startup(state, "", "--screenshot '" + Scratch() + "/shot.png' --scene engine-demo --frames 1");
}
BENCHMARK(BM_StartupToScreenshot)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
