/*
 * Keeps the finished runs and the campaign under way in memory and mirrors both in one JSON file.
 * Awake claims the instance and loads; each later change to the campaign ends in Write, which
 * replaces the whole document. A file that cannot be used is renamed out of the way, and if it
 * cannot be moved, writable turns false and the session's changes stay in memory. RecordDeath
 * turns the campaign's counters into a run and, like BeginCampaign, resets them through BeginAnew.
 */
#include "game/history/RunHistory.h"

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "game/data/Persistence.h"

#include "game/data/SaveData.h"
#include <filesystem>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace talom::game {

using namespace engine;

void RunHistory::Awake() {
    if (!Instance.Claim(this)) return;
    Load();
}

void RunHistory::OnDestroy() {
    Instance.Release(this);
}

// Beside the save record, wherever that is kept (the data folder, or a test's own folder).
std::string RunHistory::FilePath() {
    return (std::filesystem::path(Persistence::SaveFile()).parent_path() / FILE_NAME).string();
}

std::string RunHistory::Now() {
    if (Clock) return Clock();
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[32];
    // The fixed-width UTC form makes text order the same as time order, which
    // RunRecord::BeatsOrTies relies on when it compares end times.
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

void RunHistory::Load() {
    // Starts from an empty record and a campaign beginning now. Fields the file lacks keep these
    // values, and SetAside writes them out as the new record.
    runs.clear();
    campaignCleared = 0;
    campaignReplay.clear();
    campaignReplays.clear();
    campaignBeganMidway = false;
    campaignStarted = Now();
    // A write killed midway leaves its temporary beside the file; the file itself is whole.
    Files::RemoveStaleTemporaries(FilePath());
    std::string why;
    std::optional<std::string> text = Files::ReadAllText(FilePath(), &why);
    if (!text) {
        // No record yet: the first campaign begins now. A record that is there but cannot be
        // read is never written over: a folder is left where it is, and anything else (a pipe,
        // a device, a file too large) is set aside.
        if (struct stat st{}; ::lstat(FilePath().c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return SetAside(why);
            writable = false;
            Log::Error("history: " + FilePath() + " cannot be read (" + why +
                       "); runs are not recorded this session");
            return;
        }
        // Written at once, so the campaign's start survives sessions that clear nothing.
        Write();
        return;
    }
    std::string error;
    std::optional<Json> doc = JsonReader::Parse(*text, &error);
    if (!doc) return SetAside("it is not JSON (" + error + ")");
    if (!doc->is_object() || !doc->contains("runs") || !(*doc)["runs"].is_array())
        return SetAside("it holds no list of runs");
    for (const Json& entry : (*doc)["runs"]) {
        std::optional<RunRecord> r = RunRecord::FromJson(entry);
        if (!r) {
            // One bad entry rejects the whole list. The entries read so far are dropped because
            // SetAside writes the runs in memory to the new file at once.
            runs.clear();
            return SetAside("an entry is damaged");
        }
        runs.push_back(*r);
    }
    // The campaign block is optional and its fields are checked one by one, so one of the wrong
    // type costs only itself. A negative count of cleared locations loads as 0.
    if (auto it = doc->find("campaign"); it != doc->end() && it->is_object()) {
        const Json& c = *it;
        if (c.contains("started") && c["started"].is_string())
            campaignStarted = c["started"].get<std::string>();
        if (c.contains("locationsCleared") && c["locationsCleared"].is_number_integer())
            campaignCleared = std::max(0, c["locationsCleared"].get<int>());
        if (c.contains("replay") && c["replay"].is_string()) campaignReplay = c["replay"].get<std::string>();
        if (auto list = c.find("replays"); list != c.end() && list->is_array())
            for (const Json& name : *list)
                if (name.is_string()) campaignReplays.push_back(name.get<std::string>());
        if (c.contains("beganMidway") && c["beganMidway"].is_boolean())
            campaignBeganMidway = c["beganMidway"].get<bool>();
    }
}

void RunHistory::SetAside(const std::string& reason) {
    // The damaged file is kept whole under another name; the game starts a new record.
    std::string kept = FilePath() + ".damaged";
    // Looks for a free name so an earlier damaged file is not replaced: with ".damaged" and
    // ".damaged-2" taken, this one becomes ".damaged-3".
    for (int i = 2; Files::Exists(kept); ++i)
        kept = FilePath() + ".damaged-" + std::to_string(i);
    if (Files::Rename(FilePath(), kept)) {
        Log::Warning("history: " + FilePath() + " could not be read (" + reason + "); it was kept as " +
                     kept + " and a new record begins");
        Write();
    } else {
        writable = false;
        Log::Error("history: " + FilePath() + " could not be read (" + reason +
                   ") nor set aside; runs are not recorded this session so it is not written over");
    }
}

bool RunHistory::Write() {
    // This one check protects a file that could not be moved, and the player's file after Stage.
    if (!writable) return false;
    Json doc;
    doc["campaign"] = {{"started", campaignStarted}, {"locationsCleared", campaignCleared}};
    // The optional keys are left out when empty or false, which Load reads back as the same
    // defaults.
    if (!campaignReplay.empty()) doc["campaign"]["replay"] = campaignReplay;
    if (!campaignReplays.empty()) doc["campaign"]["replays"] = campaignReplays;
    if (campaignBeganMidway) doc["campaign"]["beganMidway"] = true;
    Json list = Json::array();
    for (const RunRecord& r : runs)
        list.push_back(r.ToJson());
    doc["runs"] = std::move(list);
    WriteResult w = Files::WriteAllTextAtomic(FilePath(), doc.dump());
    // A failed write is only logged. The state stays in memory, and the next Write tries the whole
    // document again.
    if (!w) Log::Warning("history: cannot write " + FilePath() + ": " + w.error);
    return w.ok;
}

void RunHistory::NoteLocationCleared() {
    campaignCleared += 1;
    Write();
}

void RunHistory::RecordDeath(const SaveData& save, const std::string& place) {
    RunRecord r;
    r.started = campaignStarted;
    r.ended = Now();
    r.daysSurvived = save.day;
    r.zombiesKilled = save.zombiesKilled;
    r.locationsCleared = campaignCleared;
    r.ending = place.empty() ? "Died" : "Died in " + place;
    r.replays = campaignReplays;
    r.beganMidway = campaignBeganMidway;
    runs.push_back(r);
    // Must come after the record has copied the campaign's fields, since this clears them. Its
    // single write stores the new entry and the new campaign together, and the new campaign starts
    // at the moment the old one ended.
    BeginAnew(r.ended);
}

void RunHistory::BeginCampaign() {
    BeginAnew(Now());
}

void RunHistory::BeginAnew(const std::string& at) {
    campaignStarted = at;
    campaignCleared = 0;
    // Begun mid-session: its first moments are in this session's replay; its own comes with
    // its next session.
    campaignReplay.clear();
    campaignReplays.clear();
    // If this session records into "a", the new campaign has no replay of its own, lists "a" and
    // is flagged as begun midway. When the next session notes "b", that becomes its own replay and
    // the list reads "a", "b".
    campaignBeganMidway = !sessionReplay.empty();
    if (campaignBeganMidway) campaignReplays.push_back(sessionReplay);
    Write();
}

void RunHistory::NoteSessionReplay(const std::string& name) {
    sessionReplay = name;
    if (campaignReplay.empty()) campaignReplay = name;
    // Only the last name is compared, so noting the same replay twice in a row lists it once.
    if (campaignReplays.empty() || campaignReplays.back() != name) campaignReplays.push_back(name);
    Write();
}

void RunHistory::Stage(std::vector<RunRecord> sample) {
    runs = std::move(sample);
    writable = false;
}

const RunRecord* RunHistory::Best() const {
    const RunRecord* best = nullptr;
    // The leader gives way only to a run it neither beats nor ties, so of two complete equals the
    // first in the list stays. With no runs the result is null.
    for (const RunRecord& r : runs)
        if (!best || !best->BeatsOrTies(r)) best = &r;
    return best;
}

RunHistory::Totals RunHistory::GetTotals() const {
    Totals t;
    for (const RunRecord& r : runs) {
        t.runs += 1;
        t.days += r.daysSurvived;
        t.zombies += r.zombiesKilled;
        t.locations += r.locationsCleared;
    }
    return t;
}

std::vector<RunRecord> RunHistory::LastRuns(std::size_t count) const {
    std::vector<RunRecord> out;
    // Deaths are appended, so walking from the back gives the newest first. Three runs and a count
    // of 10 return three.
    for (auto it = runs.rbegin(); it != runs.rend() && out.size() < count; ++it)
        out.push_back(*it);
    return out;
}

} // namespace talom::game
