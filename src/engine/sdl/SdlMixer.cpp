/*
 * Plays sounds for numbered voices on SDL_mixer: effects as loaded chunks on a fixed set of
 * channels, music as the one stream the mixer has. Play finds a channel for the voice and gets its
 * sound through Clip or Music, which load by name and keep the result, failures included. Both
 * look files up with PathOf, which prefers shipped files to sounds made on a worker thread. Music
 * still being made is parked in waitingMusic, and Poll has to be called repeatedly to start the
 * making and later play that piece. Two maps, voice to channel and channel to voice, must agree
 * before a voice may touch a channel.
 */
#include "engine/sdl/SdlMixer.h"

#include "engine/platform/Log.h"
#include "engine/sdl/Assets.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace talom::engine {

namespace {
constexpr int kChannels = 64;

bool OpenDevice() {
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Talom");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // The dummy driver's thread sleeps two buffers at a time, and closing the device waits for
    // it: its buffers are short, so a silent game quits at once.
    const char* driver = SDL_GetCurrentAudioDriver();
    // At 44100 Hz, 256 frames last about 6 ms and 1024 about 23 ms.
    const int frames = driver && std::string(driver) == "dummy" ? 256 : 1024;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, frames) == 0) return true;
    // Undoes the init above, so that a second try with another driver hint starts the audio
    // subsystem anew.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// True when this machine plainly has no sound: no sound server socket and no sound card. The
// device drivers are then not even tried (they only print complaints), the dummy driver is.
bool NoSoundAnywhere() {
    // A driver named in the environment is a deliberate choice and is always tried.
    if (SDL_getenv("SDL_AUDIODRIVER")) return false;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return false;
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    if (runtime) {
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (std::filesystem::exists(std::filesystem::path(runtime) / socket, ec)) return false;
    }
    // A server named here may be on another machine, so it counts even with no local socket.
    return !SDL_getenv("PULSE_SERVER");
}

// Two decimals are enough to tell pitches apart: 1.231 and 1.234 both become "@1.23" and share the
// copy made for whichever came first.
std::string PitchKey(const std::string& name, float pitch) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "@%.2f", pitch);
    return name + buf;
}
} // namespace

std::unique_ptr<SdlMixer> SdlMixer::Open() {
    bool ok = false;
    if (NoSoundAnywhere()) {
        Log::Info("no sound card or sound server here: using the dummy audio driver");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ok = OpenDevice();
    } else {
        ok = OpenDevice();
    }
    if (!ok) {
        // No sound card (a server, a container): the dummy driver keeps timing and channels working.
        Log::Info(std::string("no sound device (") + SDL_GetError() + "), trying the dummy audio driver");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ok = OpenDevice();
    }
    if (!ok) {
        Log::Info("no audio driver opened: running silent");
        return nullptr;
    }
    std::unique_ptr<SdlMixer> m(new SdlMixer());
    int freq = 0, channels = 0;
    Uint16 fmt = 0;
    // The device may have been opened with other settings than those asked for. Clip relies on the
    // real format and channel count to read the samples of a chunk.
    Mix_QuerySpec(&freq, &fmt, &channels);
    m->format = fmt;
    m->channelCount = channels;
    const char* drv = SDL_GetCurrentAudioDriver();
    m->driverName = drv ? drv : "";
    Mix_AllocateChannels(kChannels);
    return m;
}

SdlMixer::~SdlMixer() {
    // Everything is halted before its data is freed, and the data is freed while the mixer is
    // still open. The null entries skipped below are names that failed to load.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [k, m] : music)
        if (m) Mix_FreeMusic(m);
    for (auto& [k, c] : clips)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<int16_t> SdlMixer::Resample(const int16_t* in, std::size_t frames, int channels, float pitch) {
    std::vector<int16_t> out;
    // Written as !(pitch > 0) so that a NaN is turned away along with zero and negative values.
    if (frames == 0 || channels <= 0 || !(pitch > 0)) return out;
    // Pitch 2 turns 1000 frames into 500, pitch 0.5 into 2000. A very short sound still keeps one
    // frame.
    std::size_t outFrames = std::max<std::size_t>(1, static_cast<std::size_t>(frames / pitch));
    out.resize(outFrames * channels);
    for (std::size_t i = 0; i < outFrames; ++i) {
        double pos = i * static_cast<double>(pitch);
        std::size_t a = std::min(frames - 1, static_cast<std::size_t>(pos));
        // The last frame has no successor and is blended with itself, so nothing is read past the
        // end.
        std::size_t b = std::min(frames - 1, a + 1);
        double t = pos - a;
        for (int ch = 0; ch < channels; ++ch) {
            // Blends the two nearest frames: at pitch 0.5, output frame 1 sits at position 0.5 and
            // is the mean of input frames 0 and 1.
            double v = in[a * channels + ch] * (1 - t) + in[b * channels + ch] * t;
            out[i * channels + ch] = static_cast<int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0)));
        }
    }
    return out;
}

// Returns the chunk for a name and pitch, which stays owned by `clips`. A changed pitch is built
// from the plain chunk, fetched by calling itself with pitch 1.
Mix_Chunk* SdlMixer::Clip(const std::string& name, float pitch) {
    pitch = std::clamp(pitch, 0.25f, 4.f);
    bool plain = std::fabs(pitch - 1) < 0.005f;
    std::string key = plain ? name : PitchKey(name, pitch);
    if (auto it = clips.find(key); it != clips.end()) return it->second;
    bool coming = false;
    std::optional<std::string> path = PathOf(name, coming);
    if (coming) return nullptr; // not made yet: skipped this time, played once made
    Mix_Chunk* chunk = nullptr;
    if (plain) {
        if (path) chunk = Mix_LoadWAV(path->c_str());
        if (!chunk && !missingReported[name]) {
            missingReported[name] = true;
            Log::Warning("missing sound \"" + name + "\"" + (path ? std::string(": ") + Mix_GetError() : ""));
        }
    } else if (Mix_Chunk* base = Clip(name, 1); base && format == AUDIO_S16SYS) {
        // The mixer has no pitch of its own: play a resampled copy, kept for the next time.
        std::size_t frames = base->alen / (sizeof(int16_t) * channelCount);
        // Loading has already converted the chunk to the device's format, so its bytes can be read
        // as interleaved 16-bit samples.
        auto samples = Resample(reinterpret_cast<const int16_t*>(base->abuf), frames, channelCount, pitch);
        std::size_t bytes = samples.size() * sizeof(int16_t);
        // The mixer releases chunk buffers with SDL's own free, so the buffer has to come from
        // SDL_malloc.
        auto* buf = static_cast<Uint8*>(SDL_malloc(bytes));
        if (buf) {
            SDL_memcpy(buf, samples.data(), bytes);
            chunk = Mix_QuickLoad_RAW(buf, static_cast<Uint32>(bytes));
            if (chunk) chunk->allocated = 1; // the mixer frees the buffer with the chunk
            else SDL_free(buf);
        }
    }
    // A null is stored too: a sound that failed is not looked for on disk again at each play.
    clips[key] = chunk;
    return chunk;
}

Mix_Music* SdlMixer::Music(const std::string& name) {
    if (auto it = music.find(name); it != music.end()) return it->second;
    bool coming = false;
    std::optional<std::string> path = PathOf(name, coming);
    // Returns before anything is stored, since a null kept now would hide the piece once it is
    // made.
    if (coming) return nullptr;
    Mix_Music* m = path ? Mix_LoadMUS(path->c_str()) : nullptr;
    if (!m && !missingReported[name]) {
        missingReported[name] = true;
        Log::Warning("missing music \"" + name + "\"" + (path ? std::string(": ") + Mix_GetError() : ""));
    }
    music[name] = m;
    return m;
}

std::optional<std::string> SdlMixer::PathOf(const std::string& name, bool& coming) {
    coming = false;
    std::optional<std::string> path;
    // The first match wins: .ogg before .wav, and either before a made sound.
    for (const char* ext : {".ogg", ".wav"})
        if (!path) path = Assets::Find("sounds/" + name + ext);
    if (path || !made) return path;
    MadeSounds::State state = MadeSounds::State::Unknown;
    // Asking has an effect as well: a sound still coming is moved ahead of the others to be made.
    path = made->Find(name, &state);
    coming = state == MadeSounds::State::Coming;
    return path;
}

void SdlMixer::Poll() {
    // Poll may call this every time because only the first call starts anything. The callback runs
    // on the worker thread, so it only pushes an event and leaves the mixer's own state alone.
    if (made) made->Start([] {
            // Wakes the frame loop, which may be asleep waiting for input.
            SDL_Event e{};
            e.type = SDL_USEREVENT;
            SDL_PushEvent(&e);
        });
    if (!waitingMusic) return;
    bool coming = false;
    PathOf(waitingMusic->name, coming);
    if (coming) return;
    // Copied out first, because the reset destroys the original that Play still needs. If the
    // making failed, Play finds no music, logs it once and does not park the piece again.
    Waiting w = *waitingMusic;
    waitingMusic.reset();
    Play(w.voice, AudioClip{w.name}, w.volume, 1, w.loop, true);
}

void SdlMixer::ApplyMusicVolume() {
    // The voice's own volume and the category's multiply: 0.5 and 0.5 give 0.25, which is 32 on
    // the mixer's scale of 128.
    float vol = std::clamp(musicVoiceVolume * musicVolume, 0.f, 1.f);
    Mix_VolumeMusic(static_cast<int>(std::lround(vol * MIX_MAX_VOLUME)));
}

int SdlMixer::Channel(int voice) {
    // A voice keeps its channel, even after its sound ended, until another voice takes it.
    if (auto it = channels.find(voice); it != channels.end() && owners[it->second] == voice) return it->second;
    // A free channel, else the one used longest ago (its sound is cut).
    int ch = nextChannel % kChannels;
    // The search starts after the channel handed out last. If that was 4 and channels 5 and 6 are
    // busy, 7 is taken and the next search starts at 8.
    for (int i = 0; i < kChannels; ++i) {
        int c = (nextChannel + i) % kChannels;
        if (!Mix_Playing(c)) {
            ch = c;
            break;
        }
    }
    nextChannel = ch + 1;
    // The previous owner forgets the channel; otherwise its later Stop or SetVolume would act on
    // the new voice's sound.
    if (auto old = owners.find(ch); old != owners.end()) channels.erase(old->second);
    owners[ch] = voice;
    channels[voice] = ch;
    return ch;
}

void SdlMixer::ApplyVolume(int channel) {
    const Voice& v = voices[channel];
    float vol = std::clamp(v.volume * (v.music ? musicVolume : soundVolume), 0.f, 1.f);
    Mix_Volume(channel, static_cast<int>(std::lround(vol * MIX_MAX_VOLUME)));
}

void SdlMixer::Play(int voice, const AudioClip& clip, float volume, float pitch, bool loop, bool music) {
    if (waitingMusic && waitingMusic->voice == voice) waitingMusic.reset(); // a new sound cuts it
    if (music) {
        // Streamed, so the piece plays at its own pitch.
        Stop(voice);
        // Null means either missing or not made yet, so PathOf is asked below; only a piece still
        // coming is parked. There is one place for it, and a later piece replaces an earlier one.
        Mix_Music* m = clip.valid() ? Music(clip.name) : nullptr;
        if (!m) {
            bool coming = false;
            if (clip.valid()) PathOf(clip.name, coming);
            if (coming) waitingMusic = Waiting{voice, clip.name, volume, loop};
            return;
        }
        musicVoice = voice;
        musicVoiceVolume = volume;
        ApplyMusicVolume();
        // The mixer has one music stream, so this also ends a piece another voice was playing. A
        // loop count of -1 repeats for ever, 0 plays once.
        Mix_PlayMusic(m, loop ? -1 : 0);
        return;
    }
    // The voice moves from the music stream to a channel, and its music would otherwise play on
    // beneath the new sound.
    if (voice == musicVoice) Stop(voice);
    int ch = Channel(voice);
    // Halted before the clip is checked, so playing an empty or missing clip silences the voice.
    Mix_HaltChannel(ch);
    if (!clip.valid()) return;
    Mix_Chunk* chunk = Clip(clip.name, pitch);
    if (!chunk && std::fabs(pitch - 1) >= 0.005f) chunk = Clip(clip.name, 1); // no resampling: play as is
    if (!chunk) return;
    voices[ch] = {volume, music};
    // Set before the sound starts, as the channel still has the volume of whatever it played last.
    ApplyVolume(ch);
    Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
}

void SdlMixer::Stop(int voice) {
    if (waitingMusic && waitingMusic->voice == voice) waitingMusic.reset();
    if (voice == musicVoice) {
        Mix_HaltMusic();
        musicVoice = -1;
    }
    // The channel stays assigned to the voice, ready for its next sound.
    if (auto it = channels.find(voice); it != channels.end() && owners[it->second] == voice) Mix_HaltChannel(it->second);
}

void SdlMixer::SetVolume(int voice, float volume) {
    // Remembered for the parked piece, which starts at this volume once it is made.
    if (waitingMusic && waitingMusic->voice == voice) waitingMusic->volume = volume;
    if (voice == musicVoice) {
        musicVoiceVolume = volume;
        ApplyMusicVolume();
        return;
    }
    auto it = channels.find(voice);
    // A voice without a channel of its own has nothing to adjust; the volume is not remembered,
    // and Play brings its own.
    if (it == channels.end() || owners[it->second] != voice) return;
    voices[it->second].volume = volume;
    ApplyVolume(it->second);
}

bool SdlMixer::IsPlaying(int voice) const {
    // Counted as playing, so that a caller does not take a piece still being made for one that has
    // ended.
    if (waitingMusic && waitingMusic->voice == voice) return true; // on its way
    if (voice == musicVoice) return Mix_PlayingMusic() != 0;
    auto it = channels.find(voice);
    if (it == channels.end()) return false;
    // Uses find, since operator[] would insert an entry and cannot be called in a const method.
    auto own = owners.find(it->second);
    return own != owners.end() && own->second == voice && Mix_Playing(it->second) != 0;
}

void SdlMixer::SetCategoryVolumes(float music, float sound) {
    musicVolume = music;
    soundVolume = sound;
    // ApplyVolume looks up a key that already exists, so the map does not change while it is
    // walked.
    for (auto& [ch, v] : voices) ApplyVolume(ch);
    ApplyMusicVolume();
}

// Channel -1 means all of them. Paused sounds still count as playing, so Channel does not hand out
// theirs as free and IsPlaying stays true.
void SdlMixer::SetPaused(bool paused) {
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

} // namespace talom::engine
