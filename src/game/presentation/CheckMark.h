#pragma once
// The check mark drawn on a map pin that was just cleared.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace talom::game {

// Shrinks in and turns green, stays 2 s, fades and switches itself off (3.2 s in all).
class CheckMark : public engine::Component {
  public:
    engine::Image* image = nullptr;
    int instanceId = 0;

    void Awake() override;
    void OnEnable() override;

  private:
    engine::Routine Linger();
    engine::Vec3 restScale{1, 1, 1};
    bool restTaken = false;
};

} // namespace talom::game
