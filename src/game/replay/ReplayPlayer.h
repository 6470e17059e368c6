#pragma once
// Plays a recorded session into a freshly built scene: each step is handed the input the
// recording noted for it (what the window sends is left out), web replies arrive at the
// steps they arrived at, and every save the game writes is compared with the recording's:
// the same text (by digest), at the same step, after the same number of random draws.
#include "engine/core/Engine.h"
#include "game/replay/ReplayFile.h"

#include <string>
#include <vector>

namespace talom::game {

class ReplayPlayer : public engine::StepInput {
  public:
    // Takes over the engine's input and the save hook until destroyed.
    ReplayPlayer(engine::Engine& engine, const ReplaySegment& segment);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    void BeginStep(long step) override;
    void TakeInput(long step, std::vector<engine::InputEvent>& events) override;
    void EndStep(long step) override;

    // True once the engine has run every step the session ran.
    bool Done() const;
    // How far through the session, 0 to 1.
    float Progress() const;

    // Saves compared so far, and those that matched.
    std::size_t savesSeen() const { return seen; }
    std::size_t savesMatched() const { return matched; }
    // True when every save the recording noted was written again, alike, and no other, and
    // the session ended with the record it ended with.
    bool AllMatched() const;
    // Campaign days the saves written so far moved on (a death's fresh record starts again).
    int daysPassed() const { return days; }
    // The first difference, in a sentence ("save 3 was written at step 1201, recorded at 1200").
    const std::string& firstProblem() const { return problem; }

  private:
    void NoteSave(const std::string& text);
    void Problem(const std::string& what);

    engine::Engine& engine;
    const ReplaySegment& segment;
    std::vector<const ReplayEvent*> saves;
    const ReplayEvent* end = nullptr;
    bool endChecked = false;
    std::size_t cursor = 0;
    std::size_t seen = 0, matched = 0;
    int lastDay = -1, days = 0;
    std::string problem;
};

} // namespace talom::game
