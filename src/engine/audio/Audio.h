#pragma once
// Sound: clips by name, sources that play one clip at a time, and the mixer behind them.
#include "engine/core/Component.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace talom::engine {

// A sound by its name ("sfx/card_deal", "music/title"); empty is no clip.
struct AudioClip {
    std::string name;
    bool valid() const { return !name.empty(); }
    bool operator==(const AudioClip&) const = default;
};

// What plays the sounds: SDL_mixer in the game, a recorder headless.
class IMixer {
  public:
    virtual ~IMixer() = default;
    // Plays `clip` on the voice `voice`, cutting whatever that voice played.
    virtual void Play(int voice, const AudioClip& clip, float volume, float pitch, bool loop, bool music) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    // Settings: music and sound volumes 0..1, and pausing everything (window lost focus).
    virtual void SetCategoryVolumes(float music, float sound) = 0;
    virtual void SetPaused(bool paused) = 0;
};

// Records what played, for tests (and the game on a machine with no sound device).
class HeadlessMixer : public IMixer {
  public:
    struct Played {
        int voice;
        std::string clip;
        float volume;
        float pitch;
        bool loop;
        bool music;
        long frame;
        std::string source; // the name of the object whose source played it
    };
    // The latest plays, oldest first: a long game keeps the last few thousand (and a count of
    // every clip), so its memory does not grow with play.
    std::vector<Played> played;
    static constexpr std::size_t KEPT_PLAYS = 4096;
    std::string nextSourceName; // set by AudioSource before each Play
    // Clip lengths in seconds, when a test wants sounds to end by themselves; a clip not
    // listed plays until it is stopped or cut.
    std::map<std::string, float> clipSeconds;

    // Every recorded play of a clip, in order.
    std::vector<Played> OfClip(const std::string& clip) const;
    // How many times the clip played since the last Clear.
    int Count(const std::string& clip) const;
    // Forgets every play.
    void Clear() {
        played.clear();
        counts.clear();
    }

    void Play(int voice, const AudioClip& clip, float volume, float pitch, bool loop, bool music) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    // The settings' volumes and the pause, as the game last set them.
    float musicVolume = 1, soundVolume = 1;
    bool paused = false;
    void SetCategoryVolumes(float music, float sound) override {
        musicVolume = music;
        soundVolume = sound;
    }
    void SetPaused(bool value) override { paused = value; }

  private:
    std::map<std::string, int> counts;
    struct Voice {
        int voice;
        double endsAt; // game time it ends, or -1 for "until stopped"
    };
    std::vector<Voice> voices;
};

// The mixer in use (a HeadlessMixer until a backend sets another). The mixer belongs to
// the scene: tearing the scene down leaves a fresh HeadlessMixer, so a backend sets its
// mixer after making the Engine.
class Audio {
  public:
    static IMixer& Mixer();
    // Puts a mixer in use (null: a fresh HeadlessMixer); voice numbers start again.
    static void SetMixer(std::unique_ptr<IMixer> mixer);
    // The headless recorder when it is the mixer in use, else null.
    static HeadlessMixer* Recorder();
    // A voice number no source uses yet; each AudioSource takes one on its first Play.
    static int NewVoice();
};

// A source on an object: one clip at a time; a new Play cuts the old. A source that is
// switched off (or its object inactive) plays nothing and stops what it played; so does
// a Play with no clip.
class AudioSource : public Component {
  public:
    AudioClip clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool isMusic = false;

    void Play();
    void Play(const AudioClip& c, float vol, float pit);
    void Stop();
    bool isPlaying() const;
    void SetVolume(float v);
    void OnDisable() override;
    void OnDestroy() override;

  private:
    int Voice();
    int voice = -1;
};

} // namespace talom::engine
