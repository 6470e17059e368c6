#pragma once
// Sound through SDL_mixer: each voice of the engine is a mixer channel; a pitch other than 1 is
// played from a resampled copy of the clip. Music is streamed from its file as it plays (the
// game has one music voice: a new piece cuts the old). Without a sound device the game runs
// silent.
#include "engine/audio/Audio.h"

#include <map>
#include <memory>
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

    // The name of the audio driver in use ("pulseaudio", "dummy", ...).
    const std::string& driver() const { return driverName; }

    // Resamples signed 16-bit interleaved audio so it plays `pitch` times faster (linear
    // interpolation). Exposed for tests.
    static std::vector<int16_t> Resample(const int16_t* samples, std::size_t frames, int channels, float pitch);

private:
    SdlMixer() = default;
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
