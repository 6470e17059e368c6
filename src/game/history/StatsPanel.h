#pragma once
// The statistics panel of the title screen: the best run, the totals and the last ten runs.
#include "engine/core/Static.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/history/RunRecord.h"
#include "game/presentation/SlidePanel.h"

#include <vector>

namespace talom::game {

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
        // "WATCH": plays the run's replay; shown when there is one.
        engine::Button* watch = nullptr;
    };
    std::vector<Row> rows;
    // The list's column heads, hidden with the list.
    engine::GameObject* heads = nullptr;
    // Shown instead of the list while no run has ended.
    engine::Text* empty = nullptr;
    // A record's date as the panel shows it: "23 Dec 2026" (the text as it is when it is no date).
    static std::string ShortDate(const std::string& isoTime);

    // The replays that show a run (none: no "WATCH"), and what playing them does; the game's
    // window binds both. Without them no run offers "WATCH".
    static inline engine::Port<std::vector<std::string>(const RunRecord&)> ReplayOf;
    static inline engine::Port<void(const RunRecord& run)> Watch;
    // Plays the replay of the row's run (the row's "WATCH").
    void WatchRow(std::size_t row);

  protected:
    void Opened() override { Refresh(); }

  private:
    void Refresh();
    // Each row's run, as Refresh listed them.
    std::vector<RunRecord> rowRuns;
};

} // namespace talom::game
