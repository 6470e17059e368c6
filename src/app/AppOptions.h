#pragma once
// What the command line asked for, kept for the whole run (the game reads --debug,
// --leaderboard and --no-ads from here).
#include <cstdint>
#include <optional>
#include <string>

namespace talom::app {

struct AppOptions {
    std::string dataDir;                 // --data-dir: where the save file lives
    bool fullscreen = false;             // --fullscreen (F11 toggles at run time)
    std::optional<uint64_t> seed;        // --seed: the engine's random source
    std::string screenshot;              // --screenshot FILE: render headless and exit
    std::string scene;                   // --scene NAME ("" for the default scene)
    std::string level;                   // --level NAME: the location the "location" scene starts
    int frames = 60;                     // --frames N before the screenshot is taken
    bool listScenes = false;             // --list-scenes
    bool debug = false;                  // --debug
    std::string leaderboardUrl;          // --leaderboard URL
    bool noAds = false;                  // --no-ads
    int exitAfterFrames = 0;             // --exit-after-frames N (benchmarks): quit after N presented frames

    // The options of this run.
    static AppOptions& Current() {
        static AppOptions options;
        return options;
    }
};

} // namespace talom::app
