#pragma once
// The overlay that tells the new day: the old day's number, three seconds later the next
// one (with the night's cost and healing), two seconds later the fader takes it away.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "game/data/SaveData.h"

namespace talom::game {

class DayPassed : public engine::Component {
  public:
    // Seconds the old day shows, and the new one before the overlay closes.
    static constexpr float OLD_DAY_SECONDS = 3;
    static constexpr float NEW_DAY_SECONDS = 2;
    // Hit points a night's sleep heals when the supplies allow it.
    static constexpr int REST_HEAL = 20;

    engine::Text* dayVal = nullptr;
    // Plays "Tick" as the number turns over (optional).
    engine::Animator* tick = nullptr;

    void OnEnable() override;

    // Brings back the requests answered since the last day, in their fixed order.
    static void RefreshDailyComs(SaveData& saveData);

  private:
    engine::Routine PassDay();
    engine::Routine Close();
    int ShownDay() const;
};

} // namespace talom::game
