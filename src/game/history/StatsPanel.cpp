/*
 * Fills the title screen's statistics panel from the run history each time the panel opens.
 * Refresh writes the best run, the totals and the recent rows in one pass, and keeps a copy of
 * each listed run by row number, so that WatchRow can later hand the right one to the Watch port.
 * With no history object, the panel shows zeros and its empty state.
 */
#include "game/history/StatsPanel.h"

#include "game/history/RunHistory.h"

#include <cstdio>

namespace talom::game {

using namespace engine;

namespace {
void Set(Text* label, const std::string& text) {
    if (label) label->text = text;
}
std::string Plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
} // namespace

std::string StatsPanel::ShortDate(const std::string& iso) {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int y = 0, m = 0, d = 0;
    // The field widths let sscanf read the date and ignore the time: "2026-12-23T05:14:00Z" gives
    // 2026, 12 and 23, shown as "23 Dec 2026". The month check keeps months[m - 1] inside the
    // table.
    if (iso.size() < 10 || std::sscanf(iso.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3 || m < 1 || m > 12)
        return iso;
    return std::to_string(d) + " " + months[m - 1] + " " + std::to_string(y);
}

void StatsPanel::Refresh() {
    RunHistory* history = RunHistory::Instance.get();
    const RunRecord* top = history ? history->Best() : nullptr;
    if (top) {
        Set(best, Plural(top->daysSurvived, "DAY", "DAYS"));
        Set(bestDetail, Plural(top->zombiesKilled, "zombie", "zombies") + " killed, " +
                            std::to_string(top->locationsCleared) + " cleared. " + top->ending + ", " +
                            ShortDate(top->ended) + ".");
    } else {
        Set(best, "NO RUNS YET");
        Set(bestDetail, "Your best run shows here once a campaign ends.");
    }
    RunHistory::Totals t = history ? history->GetTotals() : RunHistory::Totals{};
    Set(totalRuns, std::to_string(t.runs));
    Set(totalDays, std::to_string(t.days));
    Set(totalZombies, std::to_string(t.zombies));
    Set(totalLocations, std::to_string(t.locations));
    std::vector<RunRecord> last = history ? history->LastRuns(rows.size()) : std::vector<RunRecord>{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (row.root) row.root->SetActive(i < last.size());
        if (i >= last.size()) continue;
        const RunRecord& r = last[i];
        std::string date = ShortDate(r.ended);
        // Cuts at the last space, so "23 Dec 2026" becomes "23 Dec"; text without a space stays
        // whole, because rfind then gives npos.
        Set(row.date, date.substr(0, date.rfind(' ')));
        Set(row.days, std::to_string(r.daysSurvived));
        Set(row.zombies, std::to_string(r.zombiesKilled));
        Set(row.cleared, std::to_string(r.locationsCleared));
        Set(row.ending, r.ending);
        // Both ports are tested before ReplayOf is called, so an unbound one just hides the
        // button.
        const bool watchable = ReplayOf && Watch && !ReplayOf(r).empty();
        if (row.watch) row.watch->gameObject()->SetActive(watchable);
        rowRuns.resize(rows.size());
        rowRuns[i] = r;
    }
    if (heads) heads->SetActive(!last.empty());
    if (empty) empty->gameObject()->SetActive(last.empty());
}

void StatsPanel::WatchRow(std::size_t row) {
    if (row < rowRuns.size() && Watch) Watch(rowRuns[row]);
}

} // namespace talom::game
