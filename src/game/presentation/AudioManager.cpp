/*
 * Passes play and stop requests on to the scene's sound sources, skipping a source that is not
 * set, with PlayOn taking clip, volume and pitch from the caller and PlayOwn using the clip the
 * source already holds.
 */
#include "game/presentation/AudioManager.h"

namespace talom::game {

void AudioManager::Awake() {
    Instance.Claim(this);
}

void AudioManager::OnDestroy() {
    Instance.Release(this);
}

void AudioManager::PlayOn(engine::AudioSource* source, const engine::AudioClip& clip, float volume,
                          float pitch) {
    if (!source) return;
    if (!clip.valid()) {
        // Asking for an invalid clip also ends what the source was playing, so the previous track
        // does not run on.
        source->Stop();
        return;
    }
    source->Play(clip, volume, pitch);
}

void AudioManager::PlayOwn(engine::AudioSource* source) {
    // Unlike in PlayOn, a source without a valid clip is left as it is, not stopped.
    if (source && source->clip.valid()) source->Play();
}

void AudioManager::PlayBGMCustom(const engine::AudioClip& clip, float volume, float pitch) {
    PlayOn(bgm, clip, volume, pitch);
}

void AudioManager::StopBGM() {
    if (bgm) bgm->Stop();
}

void AudioManager::PlaySource1(const engine::AudioClip& clip, float volume, float pitch) {
    PlayOn(source1, clip, volume, pitch);
}

void AudioManager::PlaySource2(const engine::AudioClip& clip, float volume, float pitch) {
    PlayOn(source2, clip, volume, pitch);
}

void AudioManager::PlayUIButton() {
    PlayOwn(button);
}
void AudioManager::PlayUISlide() {
    PlayOwn(slide);
}
void AudioManager::PlayUIInvalid() {
    PlayOwn(invalid);
}

} // namespace talom::game
