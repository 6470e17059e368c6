/*
 * Converts one finished run to JSON and back, and ranks two runs against each other. ToJson always
 * writes six fields and adds the replays and the midway flag only when set; FromJson insists on
 * those six and treats the other two as optional.
 */
#include "game/history/RunRecord.h"

namespace talom::game {

using engine::Json;

Json RunRecord::ToJson() const {
    Json j;
    j["started"] = started;
    j["ended"] = ended;
    j["daysSurvived"] = daysSurvived;
    j["zombiesKilled"] = zombiesKilled;
    j["locationsCleared"] = locationsCleared;
    j["ending"] = ending;
    if (!replays.empty()) j["replays"] = replays;
    if (beganMidway) j["beganMidway"] = true;
    return j;
}

namespace {
bool Text(const Json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}
// Checks the value as a long long before narrowing it, so 1'000'000'000 passes and one more is
// refused. A negative or fractional number is refused too, and out is then left untouched.
bool Count(const Json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer() || it->get<long long>() < 0 ||
        it->get<long long>() > 1'000'000'000)
        return false;
    out = static_cast<int>(it->get<long long>());
    return true;
}
} // namespace

std::optional<RunRecord> RunRecord::FromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    RunRecord r;
    // One missing or mistyped field rejects the whole record, and RunHistory::Load then sets the
    // file aside.
    if (!Text(j, "started", r.started) || !Text(j, "ended", r.ended) || !Text(j, "ending", r.ending) ||
        !Count(j, "daysSurvived", r.daysSurvived) || !Count(j, "zombiesKilled", r.zombiesKilled) ||
        !Count(j, "locationsCleared", r.locationsCleared))
        return std::nullopt;
    // Optional: a damaged list loses only the replays, never the run.
    if (auto it = j.find("replays"); it != j.end() && it->is_array())
        for (const Json& name : *it)
            if (name.is_string()) r.replays.push_back(name.get<std::string>());
    if (auto it = j.find("beganMidway"); it != j.end() && it->is_boolean()) r.beganMidway = it->get<bool>();
    return r;
}

bool RunRecord::BeatsOrTies(const RunRecord& other) const {
    if (daysSurvived != other.daysSurvived) return daysSurvived > other.daysSurvived;
    if (zombiesKilled != other.zombiesKilled) return zombiesKilled > other.zombiesKilled;
    // With days and kills equal, the run that ended earlier wins; identical end times count as a
    // tie and return true.
    return ended <= other.ended;
}

} // namespace talom::game
