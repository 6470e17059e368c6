#pragma once
// The game's fixed sound sources: the music, two general sources and the interface sounds.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Static.h"

namespace talom::game {

// The one audio owner of the scene. Sources are set by the scene builder.
class AudioManager : public engine::Component {
  public:
    static inline engine::InstanceSlot<AudioManager> Instance;

    // Music source.
    engine::AudioSource* bgm = nullptr;
    // General sources for sounds the code chooses.
    engine::AudioSource* source1 = nullptr;
    engine::AudioSource* source2 = nullptr;
    // Interface sources, each with its own sound.
    engine::AudioSource* button = nullptr;
    engine::AudioSource* slide = nullptr;
    engine::AudioSource* invalid = nullptr;
    // Music of home, the map and the title screen.
    engine::AudioClip home;
    engine::AudioClip map;
    engine::AudioClip title;

    void Awake() override;
    void OnDestroy() override;

    // Puts a clip on the music source and plays it from the start.
    void PlayBGMCustom(const engine::AudioClip& clip, float volume, float pitch);
    void PlayBGMHome() { PlayBGMCustom(home, 1, 1); }
    void PlayBGMMap() { PlayBGMCustom(map, 1, 1); }
    void PlayBGMTitle() { PlayBGMCustom(title, 1, 1); }
    void StopBGM();
    void PlaySource1(const engine::AudioClip& clip, float volume, float pitch);
    void PlaySource2(const engine::AudioClip& clip, float volume, float pitch);
    void PlayUIButton();
    void PlayUISlide();
    void PlayUIInvalid();

    // Plays a clip on a source; an empty clip leaves the source silent.
    static void PlayOn(engine::AudioSource* source, const engine::AudioClip& clip, float volume, float pitch);
    // Plays a source's own sound.
    static void PlayOwn(engine::AudioSource* source);
};

} // namespace talom::game
