#pragma once
// The player's record of past runs, kept in its own file beside the save record: one entry
// per campaign, written when the campaign ends by death. The campaign under way (when it
// began, how many locations it cleared) is kept in the same file, so the save record's keys
// never change.
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "game/history/RunRecord.h"

#include <string>
#include <vector>

namespace talom::game {

class SaveData;

class RunHistory : public engine::Component {
  public:
    static inline engine::InstanceSlot<RunHistory> Instance;
    // The time now as "2026-12-23T05:14:00Z" (the wall clock unless a test sets it).
    static inline engine::Port<std::string()> Clock;
    static constexpr const char* FILE_NAME = "talom_history.json";
    // What the statistics panel lists.
    static constexpr std::size_t LAST_RUNS = 10;

    // Totals over every recorded run.
    struct Totals {
        int runs = 0;
        int days = 0;
        int zombies = 0;
        int locations = 0;
    };

    void Awake() override;
    void OnDestroy() override;

    // A location was cleared in the campaign under way (the trader and the tutorial do not count).
    void NoteLocationCleared();
    // The campaign ended by death at `place`: its entry is appended and a new campaign begins.
    void RecordDeath(const SaveData& save, const std::string& place);
    // The practice street is behind the player: the first real campaign begins now, with no
    // entry for the practice (it is not a run).
    void BeginCampaign();

    const std::vector<RunRecord>& Runs() const { return runs; }
    // The best run (most days, then most zombies, then the earliest), or none.
    const RunRecord* Best() const;
    Totals GetTotals() const;
    // The last runs, newest first.
    std::vector<RunRecord> LastRuns(std::size_t count = LAST_RUNS) const;
    // When the campaign under way began, and the locations it cleared so far.
    const std::string& CampaignStarted() const { return campaignStarted; }
    int CampaignLocationsCleared() const { return campaignCleared; }
    // The replay the campaign under way keeps its own sessions in (a file name in the replays
    // folder; empty until its first session begins), and every replay it went into so far.
    const std::string& CampaignReplay() const { return campaignReplay; }
    const std::vector<std::string>& CampaignReplays() const { return campaignReplays; }
    // This session records into the replay `name`: the campaign's own when it had none.
    void NoteSessionReplay(const std::string& name);
    // False when a damaged file could not be set aside: nothing is written over it.
    bool Writable() const { return writable; }

    static std::string FilePath();
    static std::string Now();
    // Shows these runs instead of the player's, for a staged picture of the panel; nothing is
    // written for the rest of the scene, so the player's file is left as it was.
    void Stage(std::vector<RunRecord> sample);

  private:
    void Load();
    // Moves a damaged file aside so the player's record is never written over.
    void SetAside(const std::string& reason);
    bool Write();
    std::vector<RunRecord> runs;
    std::string campaignStarted;
    int campaignCleared = 0;
    std::string campaignReplay;
    std::vector<std::string> campaignReplays;
    bool campaignBeganMidway = false;
    // The replay this session records into; a campaign begun mid-session begins in it.
    std::string sessionReplay;
    // A campaign begins now, mid-session.
    void BeginAnew(const std::string& at);
    bool writable = true;
};

} // namespace talom::game
