#pragma once
// One campaign in the player's record of runs.
#include "engine/platform/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace talom::game {

struct RunRecord {
    // When the campaign began and ended, as UTC times "2026-12-23T05:14:00Z".
    std::string started;
    std::string ended;
    int daysSurvived = 0;
    int zombiesKilled = 0;
    int locationsCleared = 0;
    // How it ended, as the panel says it: "Died in Maple Street".
    std::string ending;
    // The replays its sessions went into, in order (file names in the replays folder): the
    // one it began in, then its own. Empty in records older than replays.
    std::vector<std::string> replays;
    // True when the first of them is another campaign's, where this one began mid-session:
    // only its last session shows this run.
    bool beganMidway = false;

    engine::Json ToJson() const;
    // The record a JSON object holds, or nothing when a field is missing or of the wrong kind.
    static std::optional<RunRecord> FromJson(const engine::Json& j);
    // Better: more days, then more zombies, then the earlier run.
    bool BeatsOrTies(const RunRecord& other) const;
};

} // namespace talom::game
