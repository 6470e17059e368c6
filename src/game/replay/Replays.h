#pragma once
// Where replays live and what a session needs to be played again: one file per campaign in
// "replays" beside the save file, named after the time the campaign began.
#include <cstdint>
#include <string>

namespace talom::game {

class Replays {
  public:
    static constexpr const char* FOLDER = "replays";
    static constexpr const char* EXTENSION = ".replay";

    // The folder of the replays, beside the save file.
    static std::string Folder();
    // The replay of the campaign that began at `started` ("2026-12-23T05:14:00Z").
    static std::string FileFor(const std::string& started);
    // The replay that shows a run begun at `started`: its own, else the latest begun before
    // it (a campaign begun by a death mid-session starts in the replay of the one before).
    // Empty when there is none.
    static std::string FindForRun(const std::string& started);
    // The replay the session under way records into: the campaign's, as the record of runs
    // names it now.
    static std::string FileForSession();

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
