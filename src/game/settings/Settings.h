#pragma once
// The player's comforts: sound, screen shake, animation speed and full screen. They live in
// their own file beside the save record and never change a rule of the game.
#include <string>

namespace talom::game {

// One player's settings. Reading is forgiving: a missing, damaged or out-of-range value
// keeps its default, so a bad file never stops the game.
class Settings {
  public:
    // The animation speeds on offer: the engine's time scale.
    static constexpr float SPEEDS[] = {1.0f, 1.5f, 2.0f};

    // Music and sound volume in percent, 0 to 100.
    int musicVolume = 100;
    int soundVolume = 100;
    // Silences music and sounds alike, whatever the volumes say.
    bool muteAll = false;
    // Screen shakes (a hit, the claw marks) move the board; cards shake either way.
    bool screenShake = true;
    // 1, 1.5 or 2: every wait, tween and routine runs this much faster.
    float animationSpeed = 1.0f;
    // Full screen on a desktop.
    bool fullscreen = false;

    // The settings a file's text holds; defaults for whatever is missing or unusable
    // (`whole`, when given, tells whether nothing was).
    static Settings FromJson(const std::string& text, bool* whole = nullptr);
    // The file's text: one JSON object.
    std::string ToJson() const;
    // What the mixer plays music and sounds at, 0 to 1 (0 when muted).
    float MusicGain() const;
    float SoundGain() const;
    // True for one of SPEEDS.
    static bool IsSpeed(float speed);

    bool operator==(const Settings&) const = default;
};

} // namespace talom::game
