#pragma once
// The statistics panel of the title screen: the best run, the totals and the last ten runs.
#include "engine/ui/Text.h"
#include "game/presentation/SlidePanel.h"

#include <vector>

namespace talom::game {

struct RunRecord;

class StatsPanel : public SlidePanel {
  public:
    // The best run's headline ("12 DAYS") and its details.
    engine::Text* best = nullptr;
    engine::Text* bestDetail = nullptr;
    // The four totals: runs, days, zombies, locations.
    engine::Text* totalRuns = nullptr;
    engine::Text* totalDays = nullptr;
    engine::Text* totalZombies = nullptr;
    engine::Text* totalLocations = nullptr;
    // One line per recent run, newest first, in columns; lines without a run are hidden.
    struct Row {
        engine::GameObject* root = nullptr;
        engine::Text* date = nullptr;
        engine::Text* days = nullptr;
        engine::Text* zombies = nullptr;
        engine::Text* cleared = nullptr;
        engine::Text* ending = nullptr;
    };
    std::vector<Row> rows;
    // The list's column heads, hidden with the list.
    engine::GameObject* heads = nullptr;
    // Shown instead of the list while no run has ended.
    engine::Text* empty = nullptr;
    // A record's date as the panel shows it: "23 Dec 2026" (the text as it is when it is no date).
    static std::string ShortDate(const std::string& isoTime);

  protected:
    void Opened() override { Refresh(); }

  private:
    void Refresh();
};

} // namespace talom::game
