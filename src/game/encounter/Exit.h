#pragma once
// The exit sign: the way to the next wave, out of a cleared location, or home to the map.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/ui/Image.h"

#include <string>

namespace talom::game {

class Board;
class ExitInfo;
class ExitWarning;

class Exit : public engine::Component {
  public:
    // Unclear (false) or clear (true).
    static inline engine::Port<void(bool)> Enable;
    // Shows the exit picture (after the rewards).
    static inline engine::Port<void()> ShowExit;
    static inline engine::Port<void()> SaveAndGoToMap;
    static inline engine::Port<void()> SaveHomeAndGoToMap;
    // The run ended: the next wave waiting to be dealt is not dealt.
    static inline engine::Port<void()> Stop;

    engine::Image* image = nullptr;
    std::string unclear, clear, exit;
    ExitInfo* exitInfo = nullptr;
    ExitWarning* exitWarning = nullptr;
    engine::AudioClip clipExit;
    // Pressing the sign acts.
    bool allowExit = false;

    void OnEnable() override;
    // The player pressed the exit.
    void Invoke(Board* board);

    void SetEnable(bool val);
    void EnableExit();
    void _SaveAndGoToMap();
    void _SaveHomeAndGoToMap();
    // What the sign says when a press must wait for a search.
    static constexpr const char* STILL_SEARCHING = "Still searching...";

  private:
    engine::Routine DealNextWave(Board* board);
    // The trader's one wave is over: no rewards, straight back to the map.
    void LeaveTrader();
    engine::Routine ToMap(bool isLevelPreviouslyCleared);
    void FadeToMap(bool isLevelPreviouslyCleared);
};

} // namespace talom::game
