/*
 * Turns the program's arguments into a result: an action to take, the options gathered so far and,
 * on failure, an error message. Parse walks the arguments once from left to right, and an option
 * that needs a value takes the following argument with it. The first bad option or value ends the
 * walk with the error action. Rules about which options belong together are checked after the
 * walk, so the order in which they were typed does not matter there. The help text is written by
 * hand and apart from the parsing, so a new option has to be added in both places.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace talom::app {

namespace {
// Accepts only plain decimal digits that fill the whole string: std::from_chars skips no spaces
// and takes no sign for an unsigned type. A number too large for 64 bits comes back as an error
// code. For "12x" the conversion succeeds but stops at the x, so the end check refuses it, though
// `out` already holds 12; use `out` only after true.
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
           "  --autoplay             let the bot play whole campaigns through taps and drags,\n"
           "                         checking the game's rules after every action\n"
           "  --days N               with --autoplay: end each campaign on day N (default: at death)\n"
           "  --speed X              with --autoplay: run the clock X times as fast (default 1)\n"
           "  --headless             with --autoplay: play without a display\n"
           "  --actions N            with --autoplay: stop after N actions (default: one campaign)\n"
           "  --locations N          with --autoplay: stop after clearing N locations\n"
           "  --shots DIR            with --autoplay: write screenshots of key moments to DIR\n"
           "  --chaos                with --autoplay: act at the worst moments (mid-flip, mid-deal,\n"
           "                         during fades, double taps, the exit mid-search), checking the\n"
           "                         rules and the card census after every action\n"
           "  --frame-ms A,B,...     with --autoplay: frames of A, B, ... ms of real time in turn\n"
           "                         (an uneven display; the game still steps 1/60 s at a time)\n"
           "  --frame-times FILE     play the scene offscreen (software renderer) for --frames frames\n"
           "                         and write each frame's cost (update and draw) to FILE in ms\n"
           "  --replay FILE          play a recorded campaign (replays/ in the data folder) in a window:\n"
           "                         Space pauses, 1, 4 and 6 play at 1x, 4x and 16x, Escape closes\n"
           "  --verify               with --replay: play it again headless as fast as it goes and check\n"
           "                         that every save comes out as recorded (exit 0 only then)\n"
           "  --no-record            keep no replay of this session\n"
           "  --list-scenes          print the scene names and exit\n"
           "  --debug                show debugging aids\n"
           "  --leaderboard URL      the leaderboard service to use\n"
           "  --no-ads               play without adverts\n";
}

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
    Result r;
    AppOptions& o = r.options;
    // Returns a copy of the result, so a caller writes `return fail(...)`. Options read before the
    // error stay set in that copy.
    auto fail = [&r](std::string message) {
        r.action = Action::Error;
        r.error = std::move(message);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` on only when it succeeds, so the loop does not read the value again as an
        // option. A missing or empty argument leaves `out` untouched, which is why the messages
        // below can then print got "". The next argument is taken whatever it looks like, even
        // with leading dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Returns at once, so later arguments are not looked at; a mistake before this one has
            // already ended the walk.
            r.action = Action::Help;
            return r;
        } else if (a == "--version") {
            r.action = Action::Version;
            return r;
        } else if (a == "--windowed") {
            o.fullscreen = false;
            // Records that the mode was asked for, which the bool alone cannot tell. When both
            // window options appear, the last one wins.
            o.windowModeGiven = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
            o.windowModeGiven = true;
        } else if (a == "--list-scenes") {
            // Unlike help and version, parsing goes on, so a later unknown option is still an
            // error. The combination checks at the end are skipped, as they apply only to
            // Action::Run.
            r.action = Action::ListScenes;
        } else if (a == "--debug") {
            o.launch.debug = true;
        } else if (a == "--no-ads") {
            o.launch.noAds = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return fail("--data-dir needs a folder");
        } else if (a == "--scene") {
            if (!value(o.scene)) return fail("--scene needs a scene name (see --list-scenes)");
        } else if (a == "--level") {
            if (!value(o.launch.level)) return fail("--level needs a location name");
        } else if (a == "--screenshot") {
            if (!value(o.launch.screenshot)) return fail("--screenshot needs a file name");
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--chaos") {
            o.chaos = true;
        } else if (a == "--shots") {
            if (!value(o.shots)) return fail("--shots needs a folder");
        } else if (a == "--days" || a == "--actions" || a == "--locations") {
            uint64_t n = 0;
            // Zero is refused because the check after the loop reads a nonzero field as "this
            // option was given".
            if (!value(v) || !ParseNumber(v, n) || n < 1 || n > 100000000)
                return fail(a + " needs a whole number from 1, got \"" + v + "\"");
            // The cap keeps days and locations well inside an int: 5000000 is accepted and becomes
            // 1000000. Actions keep their value, since the limit of 100000000 above fits a long.
            if (a == "--days")
                o.days = static_cast<int>(std::min<uint64_t>(n, 1000000));
            else if (a == "--locations")
                o.locations = static_cast<int>(std::min<uint64_t>(n, 1000000));
            else
                o.actions = static_cast<long>(n);
        } else if (a == "--speed") {
            char* end = nullptr;
            const float x = value(v) ? std::strtof(v.c_str(), &end) : 0.f;
            // The empty test comes first because `end` is still null when no value was read. The
            // range is written as a negated "inside" test so that NaN, which strtof can parse,
            // fails it too.
            if (v.empty() || end != v.c_str() + v.size() || !(x >= 0.1f && x <= 1000.f))
                return fail("--speed needs a factor from 0.1 to 1000, got \"" + v + "\"");
            o.speed = x;
        } else if (a == "--frame-ms") {
            if (!value(v)) return fail("--frame-ms needs frame lengths in ms, as 7,16,33");
            // A repeated --frame-ms replaces the earlier list instead of adding to it.
            o.frameSeconds.clear();
            // The `<=` lets a trailing comma show up as an empty last piece, which is refused. For
            // "7,16,33" `at` goes 0, 2, 5 and then 8, past the size of 7, and the list becomes
            // 0.007, 0.016 and 0.033 seconds.
            for (std::size_t at = 0; at <= v.size();) {
                // After the last comma find gives npos, and the min turns that into the end of the
                // string.
                const std::size_t comma = std::min(v.find(',', at), v.size());
                const std::string piece = v.substr(at, comma - at);
                char* end = nullptr;
                const float ms = std::strtof(piece.c_str(), &end);
                if (piece.empty() || end != piece.c_str() + piece.size() || !(ms >= 1 && ms <= 1000))
                    return fail("--frame-ms needs frame lengths from 1 to 1000 ms, as 7,16,33; got \"" + v +
                                "\"");
                o.frameSeconds.push_back(ms / 1000.f);
                at = comma + 1;
            }
        } else if (a == "--replay") {
            if (!value(o.replay)) return fail("--replay needs a replay file");
        } else if (a == "--verify") {
            o.verify = true;
        } else if (a == "--no-record") {
            o.record = false;
        } else if (a == "--frame-times") {
            if (!value(o.frameTimes)) return fail("--frame-times needs a file name");
        } else if (a == "--leaderboard") {
            if (!value(o.launch.leaderboardUrl)) return fail("--leaderboard needs a URL");
        } else if (a == "--seed") {
            uint64_t n = 0;
            // Zero is a valid seed here, as is any other value that fits 64 bits.
            if (!value(v) || !ParseNumber(v, n))
                return fail("--seed needs a whole number, got \"" + v + "\"");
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
    // Tells given options by their values, not by a flag, so --speed 1 does not count as asking
    // for the bot.
    const bool botOnly = o.days || o.actions || o.locations || o.chaos || !o.shots.empty() || o.speed != 1 ||
                         !o.frameSeconds.empty();
    if (botOnly && !o.autoplay && r.action == Action::Run)
        return fail("--days, --speed, --actions, --locations, --chaos, --shots and --frame-ms work only with "
                    "--autoplay");
    // Lets --headless pass with a replay alone; the last check below then insists on --verify.
    if (o.headless && !o.autoplay && o.replay.empty() && r.action == Action::Run)
        return fail("--headless works only with --autoplay or --replay FILE --verify");
    if (o.verify && o.replay.empty() && r.action == Action::Run)
        return fail("--verify works only with --replay FILE");
    if (o.headless && !o.replay.empty() && !o.verify && r.action == Action::Run)
        return fail("--replay FILE --headless plays nothing to see: add --verify");
    return r;
}

} // namespace talom::app
