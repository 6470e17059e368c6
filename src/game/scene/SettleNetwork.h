#pragma once
// For still pictures (--screenshot): the frames of a screenshot run without real time, so
// before each frame this holds on until the leaderboard's requests in flight have answered
// (at most a few seconds), and the picture shows the reply instead of the spinner.
#include "engine/core/Component.h"

namespace talom::app {

class SettleNetwork : public engine::Component {
  public:
    // The longest wait for one frame, in seconds of real time.
    float limitSeconds = 3;

    void Update() override;
};

} // namespace talom::app
