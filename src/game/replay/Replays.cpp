/*
 * Decides where a session's replay is stored, finds the replays that show a run and seeds the
 * game's randomness. Paths are built from the current save file's folder when asked for, so
 * pointing the save elsewhere moves the replays with it. The record of runs holds bare file names,
 * which are joined to that folder on use.
 */
#include "game/replay/Replays.h"

#include "engine/platform/Random.h"
#include "game/data/Persistence.h"
#include "game/data/Utils.h"
#include "game/history/RunHistory.h"
#include "game/history/RunRecord.h"
#include "game/replay/ReplayFile.h"
#include "game/settings/SettingsManager.h"

#include <filesystem>
#include <iterator>
#include <optional>

#ifndef TALOM_GAME_VERSION
// Stands in when the build defines no version; it is what recordings then carry.
#define TALOM_GAME_VERSION "0.0.0"
#endif

namespace talom::game {

namespace fs = std::filesystem;

std::string Replays::Folder() {
    return (fs::path(Persistence::SaveFile()).parent_path() / FOLDER).string();
}

std::string Replays::FileFor(const std::string& started) {
    // The time stamp without the characters some file systems refuse.
    std::string name = "campaign-";
    // "2026-12-23T05:14:00Z" gives "campaign-2026-12-23T05-14-00Z.replay". The cast is needed
    // because isalnum is undefined for negative char values.
    for (char c : started)
        name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '-';
    return (fs::path(Folder()) / (name + EXTENSION)).string();
}

std::vector<std::string> Replays::FilesForRun(const RunRecord& run) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const std::string& name : run.replays) {
        // Names only: a record of runs edited to point elsewhere reaches nothing outside.
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") continue;
        const std::string path = (fs::path(Folder()) / name).string();
        // With the error code, a missing file or folder is passed over instead of throwing.
        if (fs::is_regular_file(path, ec)) files.push_back(path);
    }
    return files;
}

ReplayFile Replays::SessionsOfRun(const RunRecord& run, std::vector<std::string>* problems) {
    ReplayFile sessions;
    const std::vector<std::string> files = FilesForRun(run);
    for (const std::string& path : files) {
        std::string why;
        std::optional<ReplayFile> file = ReplayFile::Load(path, &why);
        if (!file) {
            if (problems) problems->push_back(why);
            continue;
        }
        // Begun mid-session, the run's first moments are in the last session of the replay
        // before its own.
        const bool before = run.beganMidway && !run.replays.empty() &&
                            fs::path(path).filename().string() == run.replays.front();
        // If a run begun midway lists A with 5 sessions and B with 2, the result is A's fifth and
        // both of B's. The test above goes by name, not position, so when A is gone B is still
        // taken whole.
        auto from = file->segments.begin();
        if (before && !file->segments.empty()) from = std::prev(file->segments.end());
        sessions.segments.insert(sessions.segments.end(), std::make_move_iterator(from),
                                 std::make_move_iterator(file->segments.end()));
    }
    return sessions;
}

std::string Replays::BeginSessionFile() {
    RunHistory* history = RunHistory::Instance.get();
    // Without a record of runs the file is named after the present moment and noted nowhere.
    if (!history) return FileFor(RunHistory::Now());
    std::string name = history->CampaignReplay();
    if (name.empty()) {
        // Two campaigns begun in the same second keep replays of their own.
        const std::string base = fs::path(FileFor(history->CampaignStarted())).stem().string();
        name = base + EXTENSION;
        std::error_code ec;
        for (int n = 2; fs::exists(fs::path(Folder()) / name, ec); ++n)
            name = base + "-" + std::to_string(n) + EXTENSION;
    }
    // Noted for each session, also when the campaign already had its name.
    history->NoteSessionReplay(name);
    return (fs::path(Folder()) / name).string();
}

std::string Replays::SettingsFile() {
    return SettingsManager::FilePath();
}

std::string Replays::HistoryFile() {
    return RunHistory::FilePath();
}

std::string Replays::GameVersion() {
    return TALOM_GAME_VERSION;
}

void Replays::SeedSession(uint64_t seed) {
    // Both sources must get the same seed when recording and when playing back, or the draws and
    // shuffles would part from the recording.
    engine::Random::InitState(seed);
    Utils::SeedShuffles(seed);
}

unsigned Replays::AdvertSeed() {
    // The product wraps at 64 bits and its upper half is kept; the final | 1 makes the result odd
    // and so never zero. Seed 0 gives 1, and seed 2 gives 0x3C6EF372, which becomes 0x3C6EF373.
    const uint64_t s = engine::Random::Seed() * 0x9E3779B97F4A7C15ull;
    return static_cast<unsigned>(s >> 32) | 1u;
}

} // namespace talom::game
