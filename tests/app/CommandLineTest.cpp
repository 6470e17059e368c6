// The talom command line: every option, and clear refusals of bad ones.
#include "app/CommandLine.h"
#include "game/scene/SceneRegistry.h"

#include <gtest/gtest.h>

#include <tuple>
#include <type_traits>

namespace talom::test {

using app::CommandLine;

TEST(CommandLine, ReadsEveryOption) {
    auto r = CommandLine::Parse({"--data-dir", "saves", "--fullscreen", "--seed", "42", "--scene",
                                 "engine-demo", "--screenshot", "out.png", "--frames", "5", "--debug",
                                 "--leaderboard", "http://127.0.0.1:8080/index.php", "--no-ads"});
    // Stops the test when parsing fails, since the checks on `options` below would then only add
    // noise; the parser's own message says which argument it refused.
    ASSERT_EQ(r.action, CommandLine::Action::Run) << r.error;
    const app::AppOptions& o = r.options;
    EXPECT_EQ(o.dataDir, "saves");
    EXPECT_TRUE(o.fullscreen);
    // The seed is optional, so its presence is asserted before the next line dereferences it.
    ASSERT_TRUE(o.seed);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(o.scene, "engine-demo");
    EXPECT_EQ(o.launch.screenshot, "out.png");
    EXPECT_EQ(o.frames, 5);
    EXPECT_TRUE(o.launch.debug);
    EXPECT_EQ(o.launch.leaderboardUrl, "http://127.0.0.1:8080/index.php");
    EXPECT_TRUE(o.launch.noAds);
    EXPECT_FALSE(CommandLine::Parse({"--fullscreen", "--windowed"}).options.fullscreen)
        << "the last one wins";
}

// The game's part is reached only through `launch`: a write to AppOptions itself, which the
// game would never see, does not compile.
template <class T>
concept OwnLeaderboardUrl = requires(T o) {
    // Satisfied when the expression compiles for `T`, so a member inherited from a public base
    // would count too.
    o.leaderboardUrl;
};
// The second half keeps the first honest: if the field were renamed, no type would have it and the
// first half alone would pass without proving anything.
static_assert(!OwnLeaderboardUrl<app::AppOptions> && OwnLeaderboardUrl<game::LaunchOptions>);
// Catches private inheritance as well, which the concept above can't see because the member would
// be inaccessible.
static_assert(!std::is_base_of_v<game::LaunchOptions, app::AppOptions>);

TEST(CommandLine, TheGameSeesItsPartOnceHandedOver) {
    auto r =
        CommandLine::Parse({"--debug", "--no-ads", "--leaderboard", "http://127.0.0.1:9/index.php", "--level",
                            "Corner Store", "--screenshot", "out.png", "--data-dir", "saves"});
    ASSERT_EQ(r.action, CommandLine::Action::Run) << r.error;
    // A copy, not a reference: `Current()` hands out the shared object itself, so a reference
    // would show the published values and leave nothing to restore.
    const game::LaunchOptions before = game::LaunchOptions::Current();
    // `Publish()` takes no arguments, so the parsed options must be stored in `Current()` before
    // it is called.
    app::AppOptions::Current() = r.options;
    app::AppOptions::Publish();
    const game::LaunchOptions& seen = game::LaunchOptions::Current();
    EXPECT_TRUE(seen.debug);
    EXPECT_TRUE(seen.noAds);
    EXPECT_EQ(seen.leaderboardUrl, "http://127.0.0.1:9/index.php");
    EXPECT_EQ(seen.level, "Corner Store");
    EXPECT_EQ(seen.screenshot, "out.png");
    // Both objects outlive this test, so they are put back for the tests that follow. The checks
    // above are EXPECT, not ASSERT, so that a failed one still reaches these lines.
    app::AppOptions::Current() = {};
    game::LaunchOptions::Current() = before;
}

// With no flag the saved setting decides; with one or more, the last flag does. So a saved `true`
// opens full screen with no arguments but not with `--windowed`, which means that "no flag given"
// must stay distinct from "windowed".
TEST(CommandLine, AWindowModeGivenWinsOverTheSavedSetting) {
    // {arguments, saved setting, opens full screen}
    const std::tuple<std::vector<std::string>, bool, bool> cases[] = {
        {{}, false, false},
        {{}, true, true},
        {{"--windowed"}, true, false},
        {{"--fullscreen"}, false, true},
        {{"--windowed", "--fullscreen"}, false, true},
        {{"--fullscreen", "--windowed"}, true, false},
    };
    for (const auto& [args, saved, full] : cases) {
        auto r = CommandLine::Parse(args);
        ASSERT_EQ(r.action, CommandLine::Action::Run) << r.error;
        // The argument count and the saved value together differ for each row, so the message is
        // enough to identify the failing case.
        EXPECT_EQ(r.options.StartsFullscreen(saved), full) << args.size() << " arguments, saved " << saved;
    }
}

TEST(CommandLine, ReadsTheLocationToStart) {
    auto r = CommandLine::Parse({"--scene", "location", "--level", "Corner Store"});
    ASSERT_EQ(r.action, CommandLine::Action::Run) << r.error;
    EXPECT_EQ(r.options.launch.level, "Corner Store");
    // An option that needs a value is an error when it comes last with nothing after it.
    EXPECT_EQ(CommandLine::Parse({"--level"}).action, CommandLine::Action::Error);
}

TEST(CommandLine, ActionsThatPrintAndExit) {
    EXPECT_EQ(CommandLine::Parse({"--help"}).action, CommandLine::Action::Help);
    // A print-and-exit option still takes effect after an ordinary option and its value.
    EXPECT_EQ(CommandLine::Parse({"--seed", "1", "--version"}).action, CommandLine::Action::Version);
    EXPECT_EQ(CommandLine::Parse({"--list-scenes"}).action, CommandLine::Action::ListScenes);
    EXPECT_EQ(CommandLine::Parse({}).action, CommandLine::Action::Run);
    // This list is kept by hand: a new option's place in the usage text is checked only once it is
    // added here.
    for (const char* option :
         {"--version", "--data-dir", "--fullscreen", "--seed", "--screenshot", "--scene", "--frames",
          "--list-scenes", "--debug", "--leaderboard", "--no-ads", "--windowed"})
        EXPECT_NE(CommandLine::Usage().find(option), std::string::npos) << option;
}

// Each message must name what the user has to correct: the option when its value is missing, empty
// or out of range, or the text itself when it is malformed, as with `12abc`, whose leading digits
// are not accepted as 12. The long seed exceeds any 64-bit integer, so it must be refused, not
// wrapped.
TEST(CommandLine, RefusesBadArgumentsWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--seed"}, "--seed"},
        {{"--seed", "-3"}, "-3"},
        {{"--seed", "12abc"}, "12abc"},
        {{"--seed", "99999999999999999999999"}, "--seed"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "many"}, "many"},
        {{"--data-dir"}, "--data-dir"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--scene"}, "--scene"},
        {{"--screenshot"}, "--screenshot"},
        {{"--leaderboard"}, "--leaderboard"},
    };
    for (const Case& c : cases) {
        auto r = CommandLine::Parse(c.args);
        // Each case has at least one argument, so `args[0]` is valid as the label.
        EXPECT_EQ(r.action, CommandLine::Action::Error) << c.args[0];
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

TEST(SceneRegistry, RegistersByNameAndRefusesADuplicate) {
    int built = 0;
    EXPECT_TRUE(
        game::SceneRegistry::Register("test-scene", "for the test", [&](engine::Engine&) { ++built; }));
    EXPECT_FALSE(game::SceneRegistry::Register("test-scene", "again", [](engine::Engine&) {}));
    const auto* entry = game::SceneRegistry::Find("test-scene");
    ASSERT_NE(entry, nullptr);
    // Looked up after the refused second registration, so this also shows that the first entry was
    // kept and not overwritten with "again".
    EXPECT_EQ(entry->description, "for the test");
    EXPECT_EQ(game::SceneRegistry::Find("no-such-scene"), nullptr);
    auto names = game::SceneRegistry::Names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

} // namespace talom::test
