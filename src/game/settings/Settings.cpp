/*
 * Turns settings into JSON text and back, and derives the mixer gains. FromJson begins with the
 * defaults and lets a reader for each key overwrite its field. A reader returns true for a missing
 * key and false for an unusable value, leaving the field alone in both cases. The keys in ToJson
 * and FromJson must match, or a saved setting would silently return to its default.
 */
#include "game/settings/Settings.h"

#include "engine/platform/Json.h"
#include "engine/platform/Log.h"

#include <cmath>

namespace talom::game {

using engine::Json;

namespace {

// A percentage from the file, or nothing when the value is not a whole number from 0 to 100.
bool ReadPercent(const Json& object, const char* key, int& field) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    // The range is tested on the wide integer, before the cast: 4294967346 is refused here,
    // whereas narrowed to 32 bits first it would pass as 50. A value written as 50.0 is refused
    // too, since it is not stored as an integer.
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 100) return false;
    field = static_cast<int>(it->get<long long>());
    return true;
}

bool ReadBool(const Json& object, const char* key, bool& field) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_boolean()) return false;
    field = it->get<bool>();
    return true;
}

bool ReadSpeed(const Json& object, const char* key, float& field) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_number() || !Settings::IsSpeed(it->get<float>())) return false;
    field = it->get<float>();
    return true;
}

} // namespace

bool Settings::IsSpeed(float speed) {
    // The tolerance absorbs rounding from the decimal text: 1.5005 counts as 1.5, while 1.51 is
    // refused.
    for (float s : SPEEDS)
        if (std::abs(s - speed) < 0.001f) return true;
    return false;
}

Settings Settings::FromJson(const std::string& text, bool* whole) {
    Settings s;
    // Cleared first, so the early return for text that is not an object reports false.
    if (whole) *whole = false;
    std::string error;
    std::optional<Json> doc = engine::JsonReader::Parse(text, &error);
    if (!doc || !doc->is_object()) {
        engine::Log::Warning("settings: the file is not a JSON object (" +
                             (doc ? std::string("wrong shape") : error) + "); the defaults are used");
        return s;
    }
    bool ok = ReadPercent(*doc, "musicVolume", s.musicVolume);
    // The reader stands left of && so that it still runs after an earlier failure; the other way
    // round, one bad value would cost all the later ones.
    ok = ReadPercent(*doc, "soundVolume", s.soundVolume) && ok;
    ok = ReadBool(*doc, "muteAll", s.muteAll) && ok;
    ok = ReadBool(*doc, "screenShake", s.screenShake) && ok;
    ok = ReadSpeed(*doc, "animationSpeed", s.animationSpeed) && ok;
    ok = ReadBool(*doc, "fullscreen", s.fullscreen) && ok;
    if (!ok) engine::Log::Warning("settings: some values were unusable and keep their defaults");
    if (whole) *whole = ok;
    return s;
}

std::string Settings::ToJson() const {
    Json j;
    j["musicVolume"] = musicVolume;
    j["soundVolume"] = soundVolume;
    j["muteAll"] = muteAll;
    j["screenShake"] = screenShake;
    j["animationSpeed"] = animationSpeed;
    j["fullscreen"] = fullscreen;
    return j.dump();
}

float Settings::MusicGain() const {
    // Muting leaves the stored volume untouched, so unmuting brings it back: 70 gives 0.7 again.
    return muteAll ? 0.0f : musicVolume / 100.0f;
}

float Settings::SoundGain() const {
    return muteAll ? 0.0f : soundVolume / 100.0f;
}

} // namespace talom::game
