#pragma once
// The statistics panel of the title screen: the best run, the totals and the last ten runs.
#include "engine/core/Component.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"

#include <vector>

namespace talom::game {

struct RunRecord;

class StatsPanel : public engine::Component {
  public:
    // The best run's headline ("12 DAYS") and its details.
    engine::Text* best = nullptr;
    engine::Text* bestDetail = nullptr;
    // The four totals: runs, days, zombies, locations.
    engine::Text* totalRuns = nullptr;
    engine::Text* totalDays = nullptr;
    engine::Text* totalZombies = nullptr;
    engine::Text* totalLocations = nullptr;
    // One line per recent run, newest first; lines without a run are hidden.
    std::vector<engine::Text*> rows;
    // Shown instead of the list while no run has ended.
    engine::Text* empty = nullptr;
    engine::Animator* anim = nullptr;

    void OnEnable() override;
    void Toggle();
    void Close();
    // The end of "SlideOut".
    void Disable();

    // How one run reads in the list: "2026-12-23   DAY 5   12 zombies   3 cleared   Died in Maple Street".
    static std::string RowText(const RunRecord& r);

  private:
    void Refresh();
    bool closing = false;
};

} // namespace talom::game
