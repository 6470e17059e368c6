#pragma once
// What the game itself reads of the command line: the debug switch, the adverts switch, the
// leaderboard's address, and the location and screenshot a named scene starts with. The
// executable fills it once from its command line; a replay sets the switches it was recorded with.
#include <string>

namespace talom::game {

struct LaunchOptions {
    bool debug = false;         // --debug
    bool noAds = false;         // --no-ads
    std::string leaderboardUrl; // --leaderboard URL
    std::string level;          // --level NAME: the location the "location" scene starts
    std::string screenshot;     // --screenshot FILE: render headless and exit
    // The game opens on the leaderboard (coming back from a run watched there): 0 no, 1 with
    // every run, 2 with verified runs only. A session's replay notes it among its switches.
    int leaderboardOnStart = 0;

    // The options of this run.
    static LaunchOptions& Current() {
        static LaunchOptions options;
        return options;
    }
};

} // namespace talom::game
