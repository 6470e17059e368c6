#include "game/settings/SettingsManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "game/data/Persistence.h"

#include <filesystem>
#include <sys/stat.h>

namespace talom::game {

using namespace engine;

void SettingsManager::Awake() {
    if (!Instance.Claim(this)) return;
    settings = Load();
    // The window starts as the command line and the frame loop chose; only changes move it.
    Apply(false);
}

void SettingsManager::OnDestroy() {
    Instance.Release(this);
}

void SettingsManager::Change(const Settings& changed) {
    bool windowChanged = changed.fullscreen != settings.fullscreen;
    settings = changed;
    Apply(windowChanged);
    Save(settings);
}

void SettingsManager::Apply(bool windowToo) {
    Audio::Mixer().SetCategoryVolumes(settings.MusicGain(), settings.SoundGain());
    Time::timeScale = settings.animationSpeed;
    if (windowToo && SetFullscreen) SetFullscreen(settings.fullscreen);
}

void SettingsManager::FollowWindow() {
    if (!IsFullscreen) return;
    bool full = IsFullscreen();
    if (full == settings.fullscreen) return;
    Settings followed = settings;
    followed.fullscreen = full;
    Change(followed);
}

bool SettingsManager::ScreenShakeOn() {
    return !Instance || Instance->settings.screenShake;
}

// Beside the save record, wherever that is kept (the data folder, or a test's own folder).
std::string SettingsManager::FilePath() {
    return (std::filesystem::path(Persistence::SaveFile()).parent_path() / FILE_NAME).string();
}

Settings SettingsManager::Load() {
    // A write killed midway leaves its temporary beside the file; the file itself is whole.
    Files::RemoveStaleTemporaries(FilePath());
    std::string why;
    std::optional<std::string> text = Files::ReadAllText(FilePath(), &why);
    if (!text) {
        struct stat st {};
        if (::lstat(FilePath().c_str(), &st) != 0) return Settings{}; // none yet
        if (S_ISDIR(st.st_mode)) {
            Log::Warning("settings: " + FilePath() + " is a folder; the defaults are used");
            return Settings{};
        }
        // There but not a file that can be read (a pipe, a device, too large): moved aside,
        // so that the next change writes a file of its own.
        const std::string kept = Files::KeepAside(FilePath(), "");
        Log::Warning("settings: " + FilePath() + " cannot be read (" + why + "); the defaults are used" +
                     (kept.empty() ? std::string() : " and it was kept as " + kept));
        return Settings{};
    }
    bool whole = false;
    Settings s = Settings::FromJson(*text, &whole);
    if (!whole) {
        // The next change writes over the file: what it held is kept first.
        const std::string kept = Files::KeepAside(FilePath(), *text, true);
        Log::Warning("settings: " + FilePath() + " was mended" +
                     (kept.empty() ? std::string("; no copy could be kept")
                                   : "; a copy as it was is kept as " + kept));
    }
    return s;
}

bool SettingsManager::Save(const Settings& s) {
    WriteResult r = Files::WriteAllTextAtomic(FilePath(), s.ToJson());
    if (!r) Log::Warning("settings: cannot write " + FilePath() + ": " + r.error);
    return r.ok;
}

} // namespace talom::game
