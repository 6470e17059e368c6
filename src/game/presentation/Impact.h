#pragma once
// The weapon impact picture shown over a struck board card.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"

namespace talom::game {

class Shaker;

// Shows the melee or the ranged picture for `duration` seconds, jittering and fading.
class Impact : public engine::Component {
  public:
    float duration = 0.5f;
    engine::Image* melee = nullptr;
    engine::Image* range = nullptr;
    engine::Colour primaryColor = engine::Colour::White();
    engine::Colour outlineColor = engine::Colour::Black();
    // Found on creation.
    Shaker* shaker = nullptr;
    engine::Outline* meleeOutline = nullptr;
    engine::Outline* rangeOutline = nullptr;
    engine::Image* bg = nullptr;

    void Awake() override;
    void OnEnable() override;
    // Shows the melee picture (true) or the ranged one (false), then the impact.
    void ShowMelee(bool val);

  private:
    engine::Routine HideLater();
    void SetAlpha(float a);
};

} // namespace talom::game
