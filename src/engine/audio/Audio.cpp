/*
 * Gives each AudioSource a voice number on its first play and passes its calls to the mixer in
 * use. One slot holds that mixer and a counter hands out the numbers; setting a mixer or tearing
 * down the scene restarts the count. Without a backend the slot holds a recorder that makes no
 * sound but works out from game time whether a voice would still be playing.
 */
#include "engine/audio/Audio.h"

#include "engine/core/Static.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace talom::engine {

namespace {

std::unique_ptr<IMixer>& MixerSlot() {
    static std::unique_ptr<IMixer> mixer;
    return mixer;
}

int& NextVoice() {
    static int next = 0;
    return next;
}

// A torn-down scene leaves a fresh recorder and fresh voice numbers behind.
const bool audioReset = (StaticRegistry::Register([] {
                             MixerSlot() = std::make_unique<HeadlessMixer>();
                             NextVoice() = 0;
                         }),
                         true);

} // namespace

void HeadlessMixer::Play(int voice, const AudioClip& clip, float volume, float pitch, bool loop, bool music) {
    // Trimming waits for 8192 plays and then drops the oldest 4096, so the costly shift of the
    // vector is rare; counts still covers the dropped ones.
    if (played.size() >= 2 * KEPT_PLAYS) played.erase(played.begin(), played.begin() + KEPT_PLAYS);
    played.push_back({voice, clip.name, volume, pitch, loop, music, Time::frameCount, nextSourceName});
    ++counts[clip.name];
    // Used up by this play, so a direct call to the mixer is not credited to an earlier source.
    nextSourceName.clear();
    // Leaves at most one entry per voice, which IsPlaying relies on when it stops at the first
    // match.
    Stop(voice);
    double ends = -1; // -1: plays until stopped
    // A 2 second clip at pitch 2 ends after 1 second; the floor of 0.01 prevents a division by
    // zero.
    if (auto it = clipSeconds.find(clip.name); it != clipSeconds.end() && !loop)
        ends = Time::timeAsDouble + it->second / std::max(pitch, 0.01f);
    voices.push_back({voice, ends});
}

void HeadlessMixer::Stop(int voice) {
    std::erase_if(voices, [voice](const Voice& v) { return v.voice == voice; });
}

void HeadlessMixer::SetVolume(int, float) {}

bool HeadlessMixer::IsPlaying(int voice) const {
    for (const Voice& v : voices)
        if (v.voice == voice) return v.endsAt < 0 || Time::timeAsDouble < v.endsAt;
    return false;
}

std::vector<HeadlessMixer::Played> HeadlessMixer::OfClip(const std::string& clip) const {
    std::vector<Played> out;
    for (const Played& p : played)
        if (p.clip == clip) out.push_back(p);
    return out;
}

int HeadlessMixer::Count(const std::string& clip) const {
    auto it = counts.find(clip);
    return it == counts.end() ? 0 : it->second;
}

IMixer& Audio::Mixer() {
    auto& slot = MixerSlot();
    if (!slot) slot = std::make_unique<HeadlessMixer>();
    return *slot;
}

void Audio::SetMixer(std::unique_ptr<IMixer> mixer) {
    MixerSlot() = mixer ? std::move(mixer) : std::make_unique<HeadlessMixer>();
    NextVoice() = 0;
}

HeadlessMixer* Audio::Recorder() {
    return dynamic_cast<HeadlessMixer*>(&Mixer());
}

int Audio::NewVoice() {
    return NextVoice()++;
}

int AudioSource::Voice() {
    if (voice < 0) voice = Audio::NewVoice();
    return voice;
}

void AudioSource::Play() {
    // A source that is switched off, or given no clip, stays silent.
    if (!isActiveAndEnabled() || !clip.valid()) {
        Stop();
        return;
    }
    IMixer& mixer = Audio::Mixer();
    if (auto* recorder = dynamic_cast<HeadlessMixer*>(&mixer)) recorder->nextSourceName = gameObject()->name;
    mixer.Play(Voice(), clip, volume, pitch, loop, isMusic);
}

void AudioSource::Play(const AudioClip& c, float vol, float pit) {
    clip = c;
    volume = vol;
    pitch = pit;
    Play();
}

void AudioSource::Stop() {
    // A source that has never played still has voice -1 and nothing to stop.
    if (voice >= 0) Audio::Mixer().Stop(voice);
}

bool AudioSource::isPlaying() const {
    return voice >= 0 && Audio::Mixer().IsPlaying(voice);
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (voice >= 0) Audio::Mixer().SetVolume(voice, v);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

} // namespace talom::engine
