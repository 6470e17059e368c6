/*
 * Keeps each day's attempt on disk and moves play between the player's own slot and the day's.
 * RequestDaily and RequestHome only note the wish and call SwitchSession; ApplyRequest then
 * carries it out before the next session, repointing Persistence. While a daily is in play, inPlay
 * and homeSave are both set, and going home clears both. EndAttempt moves an attempt from Playing
 * to Ended, after which UploadFormOf can gather its upload.
 */
#include "game/online/DailyChallenge.h"

#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Http.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "game/data/Globals.h"
#include "game/data/Persistence.h"
#include "game/replay/Replays.h"
#include "game/screens/Map.h"
#include "game/screens/ReleaseNotes.h"
#include "game/settings/SettingsManager.h"

#include <algorithm>
#include <filesystem>

namespace talom::game {

namespace fs = std::filesystem;
using engine::Files;

namespace {

const char* StateName(DailyChallenge::Attempt::State state) {
    switch (state) {
    case DailyChallenge::Attempt::State::Playing:
        return "playing";
    case DailyChallenge::Attempt::State::Ended:
        return "ended";
    case DailyChallenge::Attempt::State::Uploaded:
        return "uploaded";
    case DailyChallenge::Attempt::State::Refused:
        return "refused";
    }
    // Reached only by a value outside the enum, as the switch covers all four states.
    return "playing";
}

} // namespace

SaveData DailyChallenge::StartingRecord(const std::string& date, uint64_t seed) {
    // Every day begins from the same campaign: the day's seed makes the day. The date and
    // seed are what the record is checked against (IsStartingRecord).
    (void)date;
    (void)seed;
    SaveData data = Globals::FreshSaveData();
    data.id.clear();
    data.name.clear();
    data.isTutorialDone = true;
    return data;
}

SaveData DailyChallenge::StartingRecordFor(const std::string& date, uint64_t seed, const std::string& id,
                                           const std::string& name) {
    SaveData data = StartingRecord(date, seed);
    data.id = id;
    data.name = name;
    return data;
}

bool DailyChallenge::IsStartingRecord(const SaveData& save, const std::string& date, uint64_t seed) {
    // The expected record borrows the save's own id and name, so identity cannot cause a mismatch;
    // a difference in any other serialised field does.
    SaveData expected = StartingRecordFor(date, seed, save.id, save.name);
    return Persistence::Serialise(expected) == Persistence::Serialise(save);
}

std::optional<DailyChallenge::Attempt> DailyChallenge::ReadAttempt(const std::string& folder) {
    std::optional<std::string> text = Files::ReadAllText((fs::path(folder) / ATTEMPT_FILE).string());
    if (!text) return std::nullopt;
    std::optional<engine::Json> json = engine::JsonReader::Parse(*text);
    if (!json || !json->is_object()) return std::nullopt;
    Attempt attempt;
    const engine::Json& j = *json;
    // All three fields must be strings, the seed included; a file with a numeric seed counts as
    // damaged.
    if (!j.contains("date") || !j["date"].is_string() || !j.contains("seed") || !j["seed"].is_string() ||
        !j.contains("state") || !j["state"].is_string())
        return std::nullopt;
    attempt.date = j["date"].get<std::string>();
    try {
        // Text without leading digits, or a number too large for the type, throws and is treated
        // as a damaged file.
        attempt.seed = std::stoull(j["seed"].get<std::string>());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const std::string state = j["state"].get<std::string>();
    // Matching through StateName keeps reading and writing on the same spellings. An unknown state
    // gives no attempt rather than a default one.
    for (auto s : {Attempt::State::Playing, Attempt::State::Ended, Attempt::State::Uploaded,
                   Attempt::State::Refused}) {
        if (state == StateName(s)) {
            attempt.state = s;
            return attempt;
        }
    }
    return std::nullopt;
}

bool DailyChallenge::WriteAttempt(const std::string& folder, const Attempt& attempt) {
    engine::Json j = engine::Json::object();
    j["date"] = attempt.date;
    // Written as text because ReadAttempt accepts the seed only as a string.
    j["seed"] = std::to_string(attempt.seed);
    j["state"] = StateName(attempt.state);
    return static_cast<bool>(Files::WriteAllTextAtomic((fs::path(folder) / ATTEMPT_FILE).string(), j.dump()));
}

std::string DailyChallenge::FolderOf(const std::string& homeSaveFile, const std::string& date) {
    return (fs::path(homeSaveFile).parent_path() / FOLDER / date).string();
}

void DailyChallenge::RequestDaily(const std::string& date, uint64_t seed) {
    // A later request replaces one not yet applied. With no SwitchSession set, the request simply
    // stays pending.
    request = Request{false, date, seed};
    if (SwitchSession) SwitchSession();
}

void DailyChallenge::RequestHome() {
    request = Request{true, {}, 0};
    if (SwitchSession) SwitchSession();
}

bool DailyChallenge::CanSwitch() {
    return static_cast<bool>(SwitchSession);
}

bool DailyChallenge::ApplyRequest(uint64_t* sessionSeed) {
    // Cleared first, so that every early return below reports 0.
    if (sessionSeed) *sessionSeed = 0;
    if (!request) return false;
    // The request is taken out before any work, so a switch that fails is not tried again by the
    // next call.
    Request r = *std::exchange(request, std::nullopt);
    if (r.home) {
        // Already in the player's own slot: nothing to change, and the request counts as met.
        if (!inPlay) return true;
        Persistence::SetSaveFile(homeSave);
        inPlay.reset();
        homeSave.clear();
        return true;
    }
    // A daily cannot lead straight into another: SaveFile now names the slot's save, which would
    // be taken for the player's home below. The player has to go home first.
    if (inPlay) return false;
    const std::string home = Persistence::SaveFile();
    const std::string folder = FolderOf(home, r.date);
    // FILE_NAME + 1 is the name without its first character. UploadFormOf builds the same path, so
    // the two must change together.
    const std::string save = (fs::path(folder) / (Persistence::FILE_NAME + 1)).string();
    std::optional<Attempt> attempt = ReadAttempt(folder);
    // An ended, uploaded or refused attempt is never reopened, which holds the player to one run a
    // day. One still Playing is resumed from its existing save.
    if (attempt && attempt->state != Attempt::State::Playing) return false;
    if (!attempt) {
        // A new attempt: its starting record carries the player's identity, and it plays
        // with the player's settings. The player's own files are only read.
        if (!Files::MakeDirs(folder)) {
            engine::Log::Error("daily: cannot make " + folder);
            return false;
        }
        std::optional<SaveData> own;
        if (std::optional<std::string> text = Files::ReadAllText(home)) own = Persistence::Deserialise(*text);
        if (!own) {
            engine::Log::Error("daily: the player's own save cannot be read");
            return false;
        }
        SaveData start = StartingRecordFor(r.date, r.seed, own->id, own->name);
        for (const char* name : {SettingsManager::FILE_NAME, ReleaseNotes::SEEN_FILE_NAME}) {
            const fs::path from = fs::path(home).parent_path() / name;
            // A missing file is skipped, and a failed copy does not stop the attempt.
            if (std::optional<std::string> text = Files::ReadAllText(from.string()))
                Files::WriteAllTextAtomic((fs::path(folder) / name).string(), *text);
        }
        // The save goes first because the attempt file is what marks the slot as begun. If the
        // save fails, no attempt file is written and a later request starts afresh instead of
        // resuming without a save.
        if (!Files::WriteAllTextAtomic(save, Persistence::Serialise(start)) ||
            !WriteAttempt(folder, {r.date, r.seed, Attempt::State::Playing})) {
            engine::Log::Error("daily: cannot write the attempt in " + folder);
            return false;
        }
        // Only a new attempt hands out the seed; a resumed one leaves 0.
        if (sessionSeed) *sessionSeed = r.seed;
    }
    // The shared state changes only after every step that can fail, so a false return leaves the
    // player's slot as it was.
    homeSave = home;
    inPlay = r.date;
    Persistence::SetSaveFile(save);
    return true;
}

std::optional<DailyChallenge::Form> DailyChallenge::UploadFormOf(const std::string& folder) {
    std::optional<Attempt> attempt = ReadAttempt(folder);
    if (!attempt) return std::nullopt;
    std::optional<std::string> text =
        Files::ReadAllText((fs::path(folder) / (Persistence::FILE_NAME + 1)).string());
    std::optional<SaveData> save = text ? Persistence::Deserialise(*text) : std::nullopt;
    if (!save) return std::nullopt;
    // The slot holds one campaign, so one replay.
    std::vector<fs::path> replays;
    std::error_code ec;
    // With the error code, a missing replay folder gives an empty loop instead of an exception,
    // and the check below then returns none.
    for (const auto& entry : fs::directory_iterator(fs::path(folder) / Replays::FOLDER, ec))
        if (entry.path().extension() == Replays::EXTENSION) replays.push_back(entry.path());
    if (replays.empty()) return std::nullopt;
    // Directory order is unspecified; sorting makes the choice repeatable should there be several
    // files.
    std::sort(replays.begin(), replays.end());
    std::optional<std::string> replay = Files::ReadAllText(replays.front().string());
    if (!replay) return std::nullopt;
    // Without the Map functions the map name is sent empty and the level name as "N/A".
    Form form = {
        {"user_id", save->id},
        {"user_name", save->name},
        {"device_model", engine::DeviceModel()},
        {"map_name", Map::GetName ? Map::GetName() : ""},
        {"level_name", Map::GetLevelName ? Map::GetLevelName(save->mapLevel) : "N/A"},
        {"days", std::to_string(save->day)},
        {"zombies_killed", std::to_string(save->zombiesKilled)},
        {"daily", attempt->date},
        {"replay", engine::HttpClient::Base64Encode(*replay)},
    };
    return form;
}

void DailyChallenge::EndAttempt() {
    if (!inPlay) return;
    // While a daily is in play the save file lies in its slot, so its parent is the attempt's
    // folder.
    const std::string folder = fs::path(Persistence::SaveFile()).parent_path().string();
    std::optional<Attempt> attempt = ReadAttempt(folder);
    // Only Playing moves on, so an attempt already uploaded or refused is not queued again.
    if (attempt && attempt->state == Attempt::State::Playing) {
        attempt->state = Attempt::State::Ended;
        WriteAttempt(folder, *attempt);
    }
    // The player goes home even if the attempt file could not be read or written.
    RequestHome();
}

} // namespace talom::game
