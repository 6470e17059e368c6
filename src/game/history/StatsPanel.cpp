#include "game/history/StatsPanel.h"

#include "game/history/RunHistory.h"
#include "game/presentation/AudioManager.h"

namespace talom::game {

using namespace engine;

namespace {
void Click() {
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}
void Set(Text* label, const std::string& text) {
    if (label) label->text = text;
}
std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }
} // namespace

std::string StatsPanel::RowText(const RunRecord& r) {
    std::string date = r.ended.substr(0, 10);
    return date + "   <color=#F2C94C>DAY " + std::to_string(r.daysSurvived) + "</color>   " +
           Plural(r.zombiesKilled, "zombie", "zombies") + "   " + std::to_string(r.locationsCleared) +
           " cleared   <color=#9AA1A8>" + r.ending + "</color>";
}

void StatsPanel::OnEnable() {
    closing = false;
    Refresh();
}

void StatsPanel::Toggle() {
    if (gameObject()->activeSelf()) return Close();
    Click();
    gameObject()->SetActive(true);
}

void StatsPanel::Close() {
    if (closing) return;
    closing = true;
    Click();
    if (anim) anim->Play("SlideOut");
    else Disable();
}

void StatsPanel::Disable() { gameObject()->SetActive(false); }

void StatsPanel::Refresh() {
    RunHistory* history = RunHistory::Instance.get();
    const RunRecord* top = history ? history->Best() : nullptr;
    if (top) {
        Set(best, Plural(top->daysSurvived, "DAY", "DAYS"));
        Set(bestDetail, Plural(top->zombiesKilled, "zombie", "zombies") + " killed, " +
                            std::to_string(top->locationsCleared) + " cleared. " + top->ending + ", " +
                            top->ended.substr(0, 10) + ".");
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
        if (!rows[i]) continue;
        rows[i]->gameObject()->SetActive(i < last.size());
        if (i < last.size()) rows[i]->text = RowText(last[i]);
    }
    if (empty) empty->gameObject()->SetActive(last.empty());
}

} // namespace talom::game
