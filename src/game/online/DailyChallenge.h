#pragma once
// The daily challenge: once a UTC day every player may play one fresh campaign from the
// same starting record with the same seed. The attempt lives in a slot of its own, a
// folder "daily/DATE" beside the player's save file with its own save, replays, history
// and settings, so nothing it does can touch the player's own campaign. Switching between
// the slots ends the session: the next one is built in the other slot.
#include "engine/core/Static.h"
#include "game/data/SaveData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace talom::game {

class DailyChallenge {
  public:
    static constexpr const char* FOLDER = "daily";
    static constexpr const char* ATTEMPT_FILE = "attempt.json";

    // The record every daily campaign of `date` with `seed` begins from. It is the same for
    // every player: a fresh campaign past the practice street. Only the player's identity
    // (StartingRecordFor) differs. The date and seed name the day it belongs to.
    static SaveData StartingRecord(const std::string& date, uint64_t seed);
    // The same, carrying the player's identifier and name.
    static SaveData StartingRecordFor(const std::string& date, uint64_t seed, const std::string& id,
                                      const std::string& name);
    // True when `save` is the starting record of that day, whoever's identity it carries.
    static bool IsStartingRecord(const SaveData& save, const std::string& date, uint64_t seed);

    // How far a day's attempt has come, as kept in the slot's attempt file.
    struct Attempt {
        enum class State { Playing, Ended, Uploaded, Refused };
        std::string date;
        uint64_t seed = 0;
        State state = State::Playing;
    };
    // The attempt file of the slot in `folder`, or none (missing or damaged).
    static std::optional<Attempt> ReadAttempt(const std::string& folder);
    static bool WriteAttempt(const std::string& folder, const Attempt& attempt);

    // The slot of `date` beside the player's own save file `homeSave`.
    static std::string FolderOf(const std::string& homeSave, const std::string& date);
    // The date of the daily being played in this session, or none in the player's own slot.
    static const std::optional<std::string>& InPlay() { return inPlay; }
    // The player's own save file while a daily is in play (empty otherwise).
    static const std::string& HomeSaveFile() { return homeSave; }

    // Asks for the next session to play the attempt of `date` (begun from its starting
    // record with `seed` when it has not begun yet), or to go back to the player's own
    // campaign. The session then ends through SwitchSession.
    static void RequestDaily(const std::string& date, uint64_t seed);
    static void RequestHome();
    // True when this program can play a daily run: its loop builds sessions anew (a
    // screenshot, the bot or a check cannot).
    static bool CanSwitch();
    // True while a switch is asked for and not yet applied.
    static bool SwitchRequested() { return request.has_value(); }
    // Applies the switch asked for, before the next session is built: points the save file
    // at the slot (making it, with its starting record and the player's settings, when
    // new) or back home. Gives the seed the session must run with when it plays a daily
    // from its start, and 0 otherwise. False when the slot could not be made: the player
    // stays in the slot they were in.
    static bool ApplyRequest(uint64_t* sessionSeed);

    // The upload of the ended run in the slot `folder`: the ordinary fields of its save,
    // then its date as `daily` and its replay (base64) as `replay`. None when the save or
    // the replay cannot be read.
    using Form = std::vector<std::pair<std::string, std::string>>;
    static std::optional<Form> UploadFormOf(const std::string& folder);

    // The attempt of the daily in play has ended (death, or the player left it): it is
    // marked for upload and the player is sent home.
    static void EndAttempt();

    // Ends the session so the next can be built in the other slot (set by the program's
    // loop; tests set their own).
    static inline engine::Port<void()> SwitchSession;

  private:
    // Kept across the end of a session: the switch is applied between two sessions.
    struct Request {
        bool home = false;
        std::string date;
        uint64_t seed = 0;
    };
    static inline std::optional<Request> request;
    static inline std::optional<std::string> inPlay;
    static inline std::string homeSave;
};

} // namespace talom::game
