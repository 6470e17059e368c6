#pragma once
// Where replays live and what a session needs to be played again: one file per campaign in
// "replays" beside the save file, named after the time the campaign began.
#include <cstdint>
#include <string>
#include <vector>

namespace talom::game {

struct RunRecord;
class ReplayFile;

class Replays {
  public:
    static constexpr const char* FOLDER = "replays";
    static constexpr const char* EXTENSION = ".replay";

    // The folder of the replays, beside the save file.
    static std::string Folder();
    // The replay of the campaign that began at `started` ("2026-12-23T05:14:00Z").
    static std::string FileFor(const std::string& started);
    // The replays that show a run, in order: the one it began in (a campaign begun by a death
    // or by leaving the practice street begins in the session's replay of the one before),
    // then its own. Only those still there; empty when there is none.
    static std::vector<std::string> FilesForRun(const RunRecord& run);
    // The sessions that show a run, from those replays: of one that is another campaign's
    // only its last session (where the run began), then all of the run's own. Replays that
    // cannot be read are left out, their reasons in `problems`.
    static ReplayFile SessionsOfRun(const RunRecord& run, std::vector<std::string>* problems = nullptr);
    // The replay the session beginning now records into: the campaign's own, named after the
    // time it began when it has none yet (and noted in the record of runs).
    static std::string BeginSessionFile();

    // The files a session starts from besides the save.
    static std::string SettingsFile();
    static std::string HistoryFile();
    static std::string GameVersion();

    // Seeds everything random in the game from one seed: the engine's draws and the shuffles
    // (the house adverts take theirs from AdvertSeed, made from the same seed).
    static void SeedSession(uint64_t seed);
    static unsigned AdvertSeed();
};

} // namespace talom::game
