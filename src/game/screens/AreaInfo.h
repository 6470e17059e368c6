#pragma once
// The header of the in-run screen: where the player is and which wave this is.
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/ui/Text.h"

#include <string>

namespace talom::game {

class AreaInfo : public engine::Component {
  public:
    // Shows "Cleared" once the last wave is done.
    static inline engine::Port<void()> SetWaveTextAsCleared;

    engine::Text* areaName = nullptr;
    // "current/total"; the label is the wave counter's only store.
    engine::Text* areaWave = nullptr;

    void OnEnable() override;
    void SetAreaName(const std::string& name);
    std::string GetAreaName() const;
    void SetAreaWave(int currentWave, int totalWave);
    // Steps the current wave by one.
    void AddWave();
    void SetInfoAsHome();
};

} // namespace talom::game
