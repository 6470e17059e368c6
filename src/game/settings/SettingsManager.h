#pragma once
// Keeps the player's settings: reads them from their file when the scene starts, applies
// them to the mixer, the clock and the window, and writes each change at once.
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "game/settings/Settings.h"

#include <string>

namespace talom::game {

class SettingsManager : public engine::Component {
  public:
    static inline engine::InstanceSlot<SettingsManager> Instance;
    // The window's full-screen switch, set by the desktop frame loop (none headless).
    static inline engine::Port<void(bool)> SetFullscreen;
    // Whether the window is full screen now (F11 switches it too); none headless.
    static inline engine::Port<bool()> IsFullscreen;
    // The settings file in the persistent data folder.
    static constexpr const char* FILE_NAME = "talom_settings.json";

    void Awake() override;
    void OnDestroy() override;

    const Settings& Current() const { return settings; }
    // Takes new settings: applies them now and writes the file.
    void Change(const Settings& changed);

    // Takes the window's own state into the settings when F11 (or --fullscreen) changed it.
    void FollowWindow();
    // Whether screen shakes move the screen (true when there is no settings keeper).
    static bool ScreenShakeOn();
    // The file's path: beside the save record.
    static std::string FilePath();
    // The settings in the file; the defaults when it is missing or damaged.
    static Settings Load();
    // Writes the settings atomically; false (and a log line) when the disk refuses.
    static bool Save(const Settings& s);

  private:
    // Volumes to the mixer, the speed to the clock; the window only when `windowToo`.
    void Apply(bool windowToo);
    Settings settings;
};

} // namespace talom::game
