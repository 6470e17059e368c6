#pragma once
// The rewards of a cleared location: the cash reward and the supplies found.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/ui/Animator.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

#include <string>

namespace talom::game {

class LevelClearInfo : public engine::Component, public engine::IPointerClickHandler {
  public:
    std::string suppliesFound;
    std::string noSuppliesFound;
    engine::Text* supplies = nullptr;
    engine::Text* message = nullptr;
    engine::Text* money = nullptr;
    engine::AudioClip levelCompleteBgm;
    engine::Animator* anim = nullptr;
    // Taps dismiss the panel once its animation allowed it (never cleared again).
    bool enableDismiss = false;

    void Awake() override;
    void OnEnable() override;
    void OnPointerClick(const engine::PointerEventData& e) override;
    void Toggle();
    void Disable();
    void EnableDismiss() { enableDismiss = true; }
    void SetSupplies(float amount);

    // A reward in its shortest decimal form: 1, 0.5, 2.25.
    static std::string ShortDecimal(float amount);
};

} // namespace talom::game
