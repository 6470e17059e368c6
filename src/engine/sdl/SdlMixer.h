#pragma once
// Sound through SDL_mixer: each voice of the engine is a mixer channel; a pitch other than 1 is
// played from a resampled copy of the clip. Music is streamed from its file as it plays (the
// game has one music voice: a new piece cuts the old). Without a sound device the game runs
// silent.
#include "engine/audio/Audio.h"
#include "engine/sdl/MadeSounds.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <cstdint>

struct Mix_Chunk;
struct _Mix_Music;

namespace talom::engine {

class SdlMixer : public IMixer {
public:
    // Opens the sound device (or the "dummy" driver when there is none); null when neither
    // opens, and the caller keeps the silent recorder.
    static std::unique_ptr<SdlMixer> Open();
    ~SdlMixer() override;

    void Play(int voice, const AudioClip& clip, float volume, float pitch, bool loop, bool music) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    void SetCategoryVolumes(float music, float sound) override;
    void SetPaused(bool paused) override;

    // Sounds not shipped with the game, made by it when first asked for (the sounds shipped
    // come first). A short sound asked for before it is made is skipped; music starts once
    // it is made, unless something else was played or stopped on its voice meanwhile.
    void SetMadeSounds(std::shared_ptr<MadeSounds> sounds) { made = std::move(sounds); }
    // Called once a frame: starts the making (after the first frame) and music that is ready.
    void Poll();

    // The name of the audio driver in use ("pulseaudio", "dummy", ...).
    const std::string& driver() const { return driverName; }

    // Resamples signed 16-bit interleaved audio so it plays `pitch` times faster (linear
    // interpolation). Exposed for tests.
    static std::vector<int16_t> Resample(const int16_t* samples, std::size_t frames, int channels, float pitch);

private:
    SdlMixer() = default;
    // The file of a sound: shipped, or made; `coming` when it is being made.
    std::optional<std::string> PathOf(const std::string& name, bool& coming);
    Mix_Chunk* Clip(const std::string& name, float pitch);
    // The streamed piece of music, opened once; null when missing.
    _Mix_Music* Music(const std::string& name);
    void ApplyMusicVolume();
    int Channel(int voice);
    void ApplyVolume(int channel);

    struct Voice {
        float volume = 1;
        bool music = false;
    };
    std::map<std::string, Mix_Chunk*> clips; // by name and pitch
    std::map<std::string, _Mix_Music*> music;
    int musicVoice = -1; // the voice whose music is playing, or -1
    struct Waiting {
        int voice = -1;
        std::string name;
        float volume = 1;
        bool loop = false;
    };
    std::optional<Waiting> waitingMusic; // music asked for before it was made
    std::shared_ptr<MadeSounds> made;
    float musicVoiceVolume = 1;
    std::map<std::string, bool> missingReported;
    std::map<int, int> channels;             // voice -> mixer channel
    std::map<int, int> owners;               // mixer channel -> the voice that last played on it
    std::map<int, Voice> voices;             // by mixer channel
    int nextChannel = 0;
    float musicVolume = 1, soundVolume = 1;
    int format = 0, channelCount = 2;
    std::string driverName;
};

} // namespace talom::engine
