#pragma once
// The game's side of replays: the session under way is recorded into its campaign's replay,
// `talom --replay FILE --verify --headless` plays one again and reports, and the window's
// playback shows one with a progress bar (GameLoop::RunReplay).
#include "engine/core/Engine.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRecorder.h"
#include "game/scene/LaunchOptions.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace talom::engine {
class Image;
class Text;
} // namespace talom::engine

namespace talom::game {

// The strip along the bottom of a replay shown in a window: how far it has played, at what
// speed, which session. Drawn over the game and never touched by its pointer.
struct ReplayOverlay {
    engine::Image* bar = nullptr;
    engine::Text* caption = nullptr;
    // Shows `progress` (0 to 1) of the whole replay and the caption.
    void Show(float progress, const std::string& text);
    // "BACK" at the strip's right end: a tap there closes the replay (a finger's Escape).
    static constexpr float BACK_LEFT = 880, BACK_TOP = 92;
};

// What the viewer of a replay asked for, with the keys (Space pauses; 1, 4 and 6 play at 1x,
// 4x and 16x; Escape closes) or a tap on the strip's "BACK".
struct ReplayControls {
    bool paused = false;
    float speed = 1;
    bool close = false;
    // Reads the window's queued input: it steers the playback, none of it reaches the game.
    void Read();
    std::string Speed() const;
};

// Where a run watched from the leaderboard came from, so the game comes back to it: the
// leaderboard open again, with the filter it had.
struct WatchReturn {
    bool leaderboard = false;
    bool verifiedOnly = false;
    // As the screen stands now.
    static WatchReturn Now();
    // Has the next game built open on the leaderboard when it was open (the session's
    // replay notes it, so the session plays again alike); the game's scene opens it as the
    // last step of its build.
    void Restore() const;
};

// Shows a replay session after session, a frame at a time, each session in a game of its own
// built in a sandbox (the player's save, settings and record of runs are never touched). The
// window's playback runs it; so can a test, headless.
class ReplayViewer {
  public:
    // `attach` is handed each session's engine as it is made (the window draws it).
    explicit ReplayViewer(const game::ReplayFile& file, std::function<void(engine::Engine&)> attach = {});
    ~ReplayViewer();
    ReplayViewer(const ReplayViewer&) = delete;
    ReplayViewer& operator=(const ReplayViewer&) = delete;

    ReplayControls controls;
    // One frame of `dt` real seconds: the controls are read, the session under way steps at
    // their speed and the strip says how far it is; a session at its end gives way to the
    // next, the last one stays on screen. False once the viewer is closed.
    bool Frame(float dt);
    // The strip's words as last shown ("Replay 4x  session 1 of 2  day 3  kills 12 ...").
    const std::string& caption() const { return shown; }
    // True once the last session has played to its end.
    bool AtEnd() const;
    // The session on screen (0 based) and how many there are.
    std::size_t session() const { return index; }
    std::size_t sessions() const;

  private:
    struct Session;
    void Begin(std::size_t i);
    const game::ReplayFile& file;
    std::function<void(engine::Engine&)> attach;
    std::unique_ptr<Session> current;
    std::size_t index = 0;
    long total = 0, before = 0;
    std::string shown;
    // The player's switches, put back when the viewer closes.
    LaunchOptions kept;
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

} // namespace talom::game
