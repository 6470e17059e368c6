#pragma once
// Fades a button with everything on it (caption, icon) while it cannot be used, so an
// unusable leaderboard button reads as such at a glance.
#include "engine/core/Component.h"

namespace talom::app {

class DimWhenDisabled : public engine::Component {
  public:
    // The alpha of the whole button while it is unusable.
    float disabledAlpha = 0.3f;

    void Update() override;
};

} // namespace talom::app
