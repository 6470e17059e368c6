// talom: the game. Parses the command line and runs the window, a screenshot or a listing.
#include "app/CommandLine.h"
#include "app/ContentFolders.h"
#include "app/GameLoop.h"
#include "engine/platform/Files.h"
#include "engine/platform/Random.h"
#include "engine/sdl/Assets.h"
#include "game/data/Database.h"
#include "game/replay/Replays.h"
#include "game/scene/ReplayApp.h"
#include "game/scene/SceneRegistry.h"

#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <iostream>

#ifndef TALOM_VERSION
#define TALOM_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures are large blocks made and let go as screens change. By default glibc raises its
    // threshold for mapping a block of its own after the first such block is freed, and from then
    // on pictures come from the heap, which keeps the pages of freed ones. A fixed threshold
    // gives every picture its own mapping, returned to the system when the picture goes.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    using talom::app::CommandLine;
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine::Result r = CommandLine::Parse(args);
    switch (r.action) {
    case CommandLine::Action::Error:
        std::fprintf(stderr, "talom: %s\n%s", r.error.c_str(), CommandLine::Usage().c_str());
        return 2;
    case CommandLine::Action::Help:
        std::cout << CommandLine::Usage();
        return 0;
    case CommandLine::Action::Version:
        std::cout << "talom " << TALOM_VERSION << "\n";
        return 0;
    case CommandLine::Action::ListScenes:
        for (auto& name : talom::game::SceneRegistry::Names())
            std::cout << name << "\n";
        return 0;
    case CommandLine::Action::Run:
        break;
    }
    talom::app::AppOptions& options = talom::app::AppOptions::Current();
    options = r.options;
    talom::app::AppOptions::Publish();
    if (!options.dataDir.empty()) talom::engine::Files::SetPersistentDataPath(options.dataDir);
    // Every session has a seed, kept in its replay: --seed's, else a fresh one.
    talom::game::Replays::SeedSession(options.seed.value_or(talom::engine::Random::FreshSeed()));
    talom::app::ContentFolders::Locate();
    if (options.launch.debug) {
        for (auto& root : talom::engine::Assets::Roots())
            std::fprintf(stderr, "talom: assets from %s\n", root.c_str());
        std::fprintf(stderr, "talom: content from %s\n", talom::game::Database::contentRoot.c_str());
    }
    if (!options.replay.empty() && options.verify)
        return talom::game::ReplayApp::Verify(options.replay, std::cout, std::cerr);
    if (!options.replay.empty()) return talom::app::GameLoop::RunReplay(options);
    if (options.autoplay) return talom::app::GameLoop::RunAutoplay(options);
    if (!options.frameTimes.empty()) return talom::app::GameLoop::RunFrameTimes(options);
    if (!options.launch.screenshot.empty()) return talom::app::GameLoop::RunScreenshot(options);
    return talom::app::GameLoop::RunWindow(options);
}
