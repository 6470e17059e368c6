#pragma once
// What the command line asked for, kept for the whole run. The part the game reads (--debug,
// --no-ads, --leaderboard, --level, --screenshot) is its LaunchOptions, held apart in `launch`
// and handed over once: the game reads only its own copy (LaunchOptions::Current()), so a
// change here after Publish would not reach it.
#include "game/scene/LaunchOptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace talom::app {

struct AppOptions {
    game::LaunchOptions launch;   // the game's part: --debug, --no-ads, --leaderboard, --level, --screenshot
    std::string dataDir;          // --data-dir: where the save file lives
    bool fullscreen = false;      // --fullscreen (F11 toggles at run time)
    bool windowModeGiven = false; // --windowed or --fullscreen: wins over the saved setting
    // Whether the game opens full screen: the command line wins over the saved setting.
    bool StartsFullscreen(bool savedSetting) const { return windowModeGiven ? fullscreen : savedSetting; }
    std::optional<uint64_t> seed; // --seed: the engine's random source
    std::string scene;            // --scene NAME ("" for the default scene)
    int frames = 60;              // --frames N before the screenshot is taken
    bool listScenes = false;      // --list-scenes
    int exitAfterFrames = 0;
    bool autoplay = false;  // --autoplay: the bot plays whole campaigns
    int days = 0;           // --days N: a campaign ends on day N (0: at death)
    float speed = 1;        // --speed X: the bot's clock runs X times as fast
    bool headless = false;  // --headless: the bot plays without a display
    long actions = 0;       // --actions N: the bot stops after N settled actions (0: one campaign)
    int locations = 0;      // --locations N: the bot stops after clearing N locations
    bool chaos = false;     // --chaos: the bot acts at the worst moments
    std::string shots;      // --shots DIR: the bot's screenshots of key moments
    std::string frameTimes; // --frame-times FILE (benchmarks): time `frames` drawn frames offscreen //
                            // --exit-after-frames N (benchmarks): quit after N presented frames
    std::vector<float>
        frameSeconds;    // --frame-ms A,B,C: with --autoplay, frames of these real lengths in turn
    std::string replay;  // --replay FILE: play a recorded campaign
    bool verify = false; // --verify: with --replay, play it again headless and check every save
    bool record = true;  // --no-record: keep no replay of this session

    // The options of this run (the game's part is handed over with Publish).
    static AppOptions& Current() {
        static AppOptions options;
        return options;
    }
    // Hands the game its part of this run's options.
    static void Publish() { game::LaunchOptions::Current() = Current().launch; }
};

} // namespace talom::app
