#pragma once
// The game's side of replays: the session under way is recorded into its campaign's replay,
// `talom --replay FILE --verify --headless` plays one again and reports, and the window's
// playback shows one with a progress bar (GameLoop::RunReplay).
#include "engine/core/Engine.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRecorder.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace talom::engine {
class Image;
class Text;
} // namespace talom::engine

namespace talom::app {

// The strip along the bottom of a replay shown in a window: how far it has played, at what
// speed, which session. Drawn over the game and never touched by its pointer.
struct ReplayOverlay {
    engine::Image* bar = nullptr;
    engine::Text* caption = nullptr;
    // Shows `progress` (0 to 1) of the whole replay and the caption.
    void Show(float progress, const std::string& text);
};

class ReplayApp {
  public:
    // The command-line switches of this run that shape the game ("--no-ads --debug").
    static std::string Flags();
    // Builds the game's scene as a recorded session had it (its switches set first).
    static void BuildGame(engine::Engine& engine, const game::ReplaySegment& segment);
    // Starts recording the session of a freshly built game scene into its campaign's replay.
    static std::unique_ptr<game::ReplayRecorder> Record(engine::Engine& engine);
    // Plays the replay at `path` again headless and prints a line per session and a summary:
    // 0 when every save matched, 1 when one did not, 2 when the file cannot be read.
    static int Verify(const std::string& path, std::ostream& out, std::ostream& err);
    // Builds the strip over the scene (after the game, so the game's own objects come first).
    static ReplayOverlay BuildOverlay(engine::Engine& engine);
    // The replay with its reason printed when it cannot be read.
    static std::unique_ptr<game::ReplayFile> Load(const std::string& path, std::ostream& err);
};

} // namespace talom::app
