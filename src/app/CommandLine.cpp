#include "app/CommandLine.h"

#include <charconv>

namespace talom::app {

namespace {
bool ParseNumber(const std::string& s, uint64_t& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}
} // namespace

std::string CommandLine::Usage() {
    return "Usage: talom [options]\n"
           "\n"
           "  --help                 show this help and exit\n"
           "  --version              show the version and exit\n"
           "  --data-dir DIR         keep the save file in DIR (default $XDG_DATA_HOME/talom)\n"
           "  --windowed             play in a window (the default; F11 toggles full screen)\n"
           "  --fullscreen           play full screen\n"
           "  --seed N               seed the game's random source with N\n"
           "  --scene NAME           open the game at the scene NAME\n"
           "  --level NAME           with --scene location: the location to play (default: the map's first)\n"
           "  --screenshot FILE      render the scene headless to a 1080 x 1920 PNG and exit\n"
           "  --frames N             frames to run before the screenshot (default 60)\n"
           "  --list-scenes          print the scene names and exit\n"
           "  --debug                show debugging aids\n"
           "  --leaderboard URL      the leaderboard service to use\n"
           "  --no-ads               play without adverts\n";
}

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
    Result r;
    AppOptions& o = r.options;
    auto fail = [&r](std::string message) {
        r.action = Action::Error;
        r.error = std::move(message);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            r.action = Action::Help;
            return r;
        } else if (a == "--version") {
            r.action = Action::Version;
            return r;
        } else if (a == "--windowed") {
            o.fullscreen = false;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--list-scenes") {
            r.action = Action::ListScenes;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--no-ads") {
            o.noAds = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return fail("--data-dir needs a folder");
        } else if (a == "--scene") {
            if (!value(o.scene)) return fail("--scene needs a scene name (see --list-scenes)");
        } else if (a == "--level") {
            if (!value(o.level)) return fail("--level needs a location name");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return fail("--screenshot needs a file name");
        } else if (a == "--leaderboard") {
            if (!value(o.leaderboardUrl)) return fail("--leaderboard needs a URL");
        } else if (a == "--seed") {
            uint64_t n = 0;
            if (!value(v) || !ParseNumber(v, n)) return fail("--seed needs a whole number, got \"" + v + "\"");
            o.seed = n;
        } else if (a == "--frames" || a == "--exit-after-frames") {
            uint64_t n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 1 || n > 100000)
                return fail(a + " needs a number of frames from 1 to 100000, got \"" + v + "\"");
            (a == "--frames" ? o.frames : o.exitAfterFrames) = static_cast<int>(n);
        } else {
            return fail("unknown option \"" + a + "\"");
        }
    }
    return r;
}

} // namespace talom::app
