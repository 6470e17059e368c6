// Staged screens of the player's comforts, for looking at them (`talom --scene NAME
// --screenshot FILE`): "settings" (the settings panel over the title) and "stats" (the record
// of runs, with a sample record when the data folder holds none).
#include "app/AppOptions.h"
#include "app/SceneRegistry.h"
#include "game/history/RunHistory.h"
#include "game/scene/ReplayApp.h"
#include "game/scene/SceneBuilder.h"

namespace talom::app {
namespace {

// The title screen with the release notes put away and one of its panels open.
void TitleWithPanel(const std::string& panel) {
    game::SceneBuilder::Scene scene = game::SceneBuilder::Build({AppOptions::Current().debug});
    if (!scene.title) return;
    if (engine::GameObject* notes = scene.title->Find("ReleaseNotes")) notes->SetActive(false);
    if (engine::GameObject* p = scene.title->Find(panel)) p->SetActive(true);
}

// A record of a few campaigns, as a player might have after a week of evenings.
std::vector<game::RunRecord> SampleRuns() {
    struct Run {
        const char* ended;
        int days, zombies, cleared;
        const char* ending;
    } runs[] = {
        {"2026-12-14T21:40:00Z", 2, 5, 1, "Died in Route 9 Gas Station"},
        {"2026-12-15T22:05:00Z", 4, 13, 3, "Died in Maple Street"},
        {"2026-12-17T20:12:00Z", 3, 9, 2, "Died in Maple Street"},
        {"2026-12-19T23:30:00Z", 9, 41, 7, "Died in the Old Mill"},
        {"2026-12-21T19:55:00Z", 6, 22, 5, "Died in Pine Hollow"},
        {"2026-12-22T21:18:00Z", 7, 30, 6, "Died in the Quarry"},
    };
    std::vector<game::RunRecord> out;
    for (const Run& r : runs) {
        game::RunRecord rec;
        rec.started = std::string(r.ended).substr(0, 10) + "T18:00:00Z";
        rec.ended = r.ended;
        rec.daysSurvived = r.days;
        rec.zombiesKilled = r.zombies;
        rec.locationsCleared = r.cleared;
        rec.ending = r.ending;
        out.push_back(rec);
    }
    return out;
}

void BuildStatsScene(engine::Engine&) {
    game::SceneBuilder::Scene scene = game::SceneBuilder::Build({AppOptions::Current().debug});
    if (game::RunHistory* history = game::RunHistory::Instance.get(); history && history->Runs().empty())
        history->Stage(SampleRuns());
    if (!scene.title) return;
    if (engine::GameObject* notes = scene.title->Find("ReleaseNotes")) notes->SetActive(false);
    if (engine::GameObject* p = scene.title->Find("StatsPanel")) p->SetActive(true);
}

const SceneRegistrar settings("settings", "the settings panel over the title screen",
                              [](engine::Engine&) { TitleWithPanel("SettingsPanel"); });
// The replay viewer's strip over the game, as a watched run shows it part way.
const SceneRegistrar
    replayStrip("replay-strip", "the replay viewer's strip with its BACK", [](engine::Engine& engine) {
        TitleWithPanel("");
        ReplayApp::BuildOverlay(engine).Show(
            0.42f, "Replay  4\u00d7   session 1 of 2   day 4   kills 37   Space, 1, 4, 6");
    });
const SceneRegistrar stats("stats", "the statistics of past runs over the title screen", &BuildStatsScene);

} // namespace
} // namespace talom::app
