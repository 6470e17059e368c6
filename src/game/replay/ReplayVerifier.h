#pragma once
// Plays a replay again headless, as fast as the machine allows, and tells per session
// whether every save came out as recorded. Needs no display and no sound: a server can run
// it on uploaded runs.
#include "engine/core/Engine.h"
#include "game/replay/ReplayFile.h"

#include <functional>
#include <string>
#include <vector>

namespace talom::game {

// Builds the game's scene for a recorded session (the segment's flags say how it was set up).
using ReplaySceneBuild = std::function<void(engine::Engine&, const ReplaySegment&)>;

// A session's starting point, laid out for playing it again: a scratch folder holding the
// save, settings and record of runs it began with, the save file pointed there, the random
// source seeded as it was, web requests held for the recorded replies. Undone when destroyed.
class ReplaySandbox {
  public:
    explicit ReplaySandbox(const ReplaySegment& segment);
    ~ReplaySandbox();
    ReplaySandbox(const ReplaySandbox&) = delete;
    ReplaySandbox& operator=(const ReplaySandbox&) = delete;
    const std::string& folder() const { return dir; }
    bool ok() const { return ready; }

  private:
    std::string dir;
    std::string previousSave;
    bool ready = false;
};

struct ReplayVerifyOptions {
    // 0: step by step as fast as possible; otherwise frames of this many real seconds (a
    // test plays the session at another frame rate than it was recorded at).
    float frameSeconds = 0;
};

// How one session played again.
struct SessionReport {
    int number = 0;
    bool followsOn = true;   // it starts from the save the session before ended with
    std::size_t saves = 0;   // saves the recording noted
    std::size_t matched = 0; // and that came out alike
    bool ok = false;
    long steps = 0;
    int day = 0, kills = 0; // reached when played again
    int daysPassed = 0;     // campaign days its saves moved on
    std::string player;     // hex SHA-256 of the player's identifier in the record then
    double seconds = 0;     // the time it took
    std::string problem;    // the first difference, if any
    // "session 1: 12 of 12 saves matched; day 3, kills 41; 54321 steps in 0.21 s (258700 steps/s)"
    std::string Line() const;
};

struct ReplayReport {
    std::vector<SessionReport> sessions;
    bool ok = false; // every session followed on and every save matched
    long steps = 0;
    double seconds = 0;
    int days = 0; // campaign days its sessions moved on
};

class ReplayVerifier {
  public:
    static ReplayReport Verify(const ReplayFile& replay, const ReplaySceneBuild& build,
                               const ReplayVerifyOptions& options = {});
};

} // namespace talom::game
