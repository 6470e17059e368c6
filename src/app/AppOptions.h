#pragma once
// What the command line asked for, kept for the whole run (the game reads --debug,
// --leaderboard and --no-ads from here).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace talom::app {

struct AppOptions {
    std::string dataDir;          // --data-dir: where the save file lives
    bool fullscreen = false;      // --fullscreen (F11 toggles at run time)
    bool windowModeGiven = false; // --windowed or --fullscreen: wins over the saved setting
    // Whether the game opens full screen: the command line wins over the saved setting.
    bool StartsFullscreen(bool savedSetting) const { return windowModeGiven ? fullscreen : savedSetting; }
    std::optional<uint64_t> seed; // --seed: the engine's random source
    std::string screenshot;       // --screenshot FILE: render headless and exit
    std::string scene;            // --scene NAME ("" for the default scene)
    std::string level;            // --level NAME: the location the "location" scene starts
    int frames = 60;              // --frames N before the screenshot is taken
    bool listScenes = false;      // --list-scenes
    bool debug = false;           // --debug
    std::string leaderboardUrl;   // --leaderboard URL
    bool noAds = false;           // --no-ads
    // The game opens on the leaderboard (coming back from a run watched there): 0 no, 1 with
    // every run, 2 with verified runs only. A session's replay notes it among its switches.
    int leaderboardOnStart = 0;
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

    // The options of this run.
    static AppOptions& Current() {
        static AppOptions options;
        return options;
    }
};

} // namespace talom::app
