/*
 * Makes a sound effect from a recipe name and a set of parameters. Recipes::Make finds the name in
 * Table and calls its function, which layers bursts, thumps, metal, voices and strings into one
 * buffer with Mix. A recipe that needs randomness seeds its own Noise from p.seed and passes it by
 * reference to the helpers, so the order of its layers decides which numbers each one draws. A
 * recipe that calls another with the same seed starts that stream afresh. Nothing is levelled
 * here; Clips::Make does that to the finished buffer.
 */
#include "Recipes.h"

#include "Dsp.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace talom::tools {
namespace {

// Buffers, filters and oscillators here must share this rate, or pitches and times would drift
// apart.
constexpr int R = Recipes::RATE;
using Fn = std::function<Buffer(const ClipParams&)>;

// Filtered noise with an envelope and a cutoff that moves from c0 to c1 over the clip.
Buffer NoiseBurst(Noise& n, double seconds, double c0, double c1, double q, int mode, double attack,
                  double decay) {
    Buffer b(R, seconds);
    Svf f;
    for (std::size_t i = 0; i < b.Size(); ++i) {
        const double t = double(i) / R, u = t / seconds;
        // The cutoff moves by equal ratios, not equal steps: from 6000 to 1500 it passes 3000
        // halfway. Both ends must be above zero.
        const auto o = f.Step(n.White(), c0 * std::pow(c1 / c0, u), q, R);
        // Mode 0 takes the low-pass output, 1 the band-pass, and any other value the high-pass.
        const double v = mode == 0 ? o.low : mode == 1 ? o.band : o.high;
        b[i] = float(v * Perc(t, attack, decay));
    }
    return b;
}

// A sine whose pitch falls from f0 to f1: the body of thumps and kicks.
Buffer Thump(double seconds, double f0, double f1, double decay) {
    Buffer b(R, seconds);
    Osc o;
    for (std::size_t i = 0; i < b.Size(); ++i) {
        const double t = double(i) / R;
        // The fall is quick: after 0.1 s about 5% of the interval is left, so 900 to 500 has
        // reached about 520 Hz. The envelope decays on its own, separate setting.
        b[i] = float(o.Sine(f1 + (f0 - f1) * std::exp(-t * 30.0), R) * Perc(t, 0.002, decay));
    }
    return b;
}

// Inharmonic partials for metal (clanks, locks, coins, bells).
Buffer Metal(Noise& n, double seconds, double base, double decay, int partials = 6) {
    Buffer b(R, seconds);
    // Eight ratios, so `partials` must not exceed 8. The last two lie lower than those before them
    // and thicken the sound when asked for.
    const double ratios[] = {1.0, 2.76, 5.40, 8.93, 13.34, 18.64, 1.51, 3.9};
    std::vector<Osc> osc(static_cast<std::size_t>(partials));
    std::vector<double> amp, det;
    for (int k = 0; k < partials; ++k) {
        amp.push_back(1.0 / (1.0 + k * 0.8));
        // One draw for each partial, before any sample is made: changing the count shifts the
        // random numbers of later layers. The slight detuning keeps two strikes at the same base
        // from sounding identical.
        det.push_back(n.Range(0.995, 1.005));
    }
    for (std::size_t i = 0; i < b.Size(); ++i) {
        const double t = double(i) / R;
        double v = 0.0;
        for (int k = 0; k < partials; ++k) {
            // Higher partials start quieter and die sooner, as in struck metal: with a decay of
            // 0.1 s the sixth has 0.1 / 3.5, about 0.029 s.
            v += amp[std::size_t(k)] * osc[std::size_t(k)].Sine(base * ratios[k] * det[std::size_t(k)], R) *
                 Perc(t, 0.001, decay / (1.0 + k * 0.5));
        }
        b[i] = float(v * 0.4);
    }
    return b;
}

// A voice: a buzzing source through three formant filters; f0 follows `pitch(t)`,
// the vowel moves from formants a to b, `rough` adds growl.
Buffer Voice(Noise& n, double seconds, const std::function<double(double)>& pitch, const double a[3],
             const double b[3], double rough, double breath, double attack, double release) {
    // Attack and release together must fit within `seconds`. The hold fills what remains, so the
    // release reaches zero at the end of the clip.
    Buffer out(R, seconds);
    Osc src, wobble;
    Svf f1, f2, f3, muffle;
    double jitter = 0.0;
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = double(i) / R, u = t / seconds;
        // White noise smoothed into a slow drift; it unsteadies both the growl's speed and the
        // pitch, so the voice does not sound like a plain oscillator.
        jitter = jitter * 0.995 + n.White() * 0.005;
        // The level swings between 1 - rough and 1 + rough, so a roughness of 1 chops the voice
        // down to silence on each swing.
        const double am = 1.0 + rough * wobble.Sine(23.0 + 9.0 * jitter * 100.0, R);
        const double f0 = pitch(t) * (1.0 + jitter * 2.0);
        const double s = (src.Saw(f0, R) * 0.8 + n.White() * breath) * am;
        // The formants run side by side on the same source, the higher ones weaker. Each filter
        // keeps its own state and so needs its own Svf.
        const double v = f1.Step(s, Lerp(a[0], b[0], u), 6.0, R).band +
                         0.7 * f2.Step(s, Lerp(a[1], b[1], u), 8.0, R).band +
                         0.35 * f3.Step(s, Lerp(a[2], b[2], u), 10.0, R).band;
        // Throats are dark: no fizz above a few kilohertz.
        out[i] =
            float(muffle.Step(v, 3200, 0.7, R).low * Ahr(t, attack, seconds - attack - release, release));
    }
    return out;
}

// Formant centres in Hz, lowest first, in the order Voice feeds its three filters.
const double VOWEL_U[3] = {350, 800, 2400};
const double VOWEL_O[3] = {500, 900, 2500};
const double VOWEL_A[3] = {800, 1250, 2600};
const double VOWEL_E[3] = {550, 1800, 2600};
const double VOWEL_I[3] = {300, 2200, 3000};

// Plucked string (Karplus-Strong).
Buffer Pluck(Noise& n, double seconds, double hz, double damping) {
    Buffer b(R, seconds);
    // The line holds one period, so its length sets the pitch; at least two cells are needed to
    // average neighbours.
    std::vector<float> line(std::size_t(std::max(2.0, R / hz)));
    for (auto& s : line)
        s = float(n.White());
    std::size_t k = 0;
    for (std::size_t i = 0; i < b.Size(); ++i) {
        const std::size_t next = (k + 1) % line.size();
        const float v = line[k];
        // Damping applies once per pass, and a high note makes more passes a second, so it dies
        // sooner than a low one at the same setting. Keep it at or below 1, or the string may
        // grow.
        line[k] = float(damping * 0.5 * (line[k] + line[next]));
        k = next;
        b[i] = v;
    }
    return b;
}

// A run of short clicks: zipper teeth, rattles, ratchets.
Buffer Clicks(Noise& n, double seconds, double rateHz, double centre, double jitter, double decay = 0.004) {
    Buffer b(R, seconds);
    double t = 0.0;
    // Jitter must stay below 1, or a step could be zero or negative and the loop might not end. At
    // 90 clicks a second and jitter 0.4, the gaps range from about 6.7 to 15.6 ms.
    while (t < seconds) {
        // A click's buffer may outlast the gap to the next; Mix adds the overlap and drops what
        // passes the end.
        b.Mix(NoiseBurst(n, 0.03, centre, centre * 0.8, 4.0, 1, 0.0005, decay), t, n.Range(0.5, 1.0));
        t += (1.0 / rateHz) * n.Range(1.0 - jitter, 1.0 + jitter);
    }
    return b;
}

// A falling swish, then a short tap at 0.14 s that overlaps the swish's last 0.02 s, so the two
// read as one movement.
Buffer Deal(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.22);
    b.Mix(NoiseBurst(n, 0.16, 6000, 1500, 1.5, 1, 0.01, 0.05), 0.0);
    b.Mix(NoiseBurst(n, 0.05, 2500, 1800, 2.0, 1, 0.001, 0.01), 0.14, 0.8);
    return b;
}

// The first sweep rises and the second falls, starting 0.02 s before the first ends.
Buffer Flip(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.2);
    b.Mix(NoiseBurst(n, 0.08, 3000, 7000, 1.5, 1, 0.004, 0.02), 0.0);
    b.Mix(NoiseBurst(n, 0.1, 5000, 2500, 1.5, 1, 0.002, 0.025), 0.06, 0.9);
    return b;
}

// Pitch scales the noise and the sine alike, so the click keeps its character as it moves.
Buffer Tick(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.09);
    b.Mix(NoiseBurst(n, 0.05, 3500 * p.pitch, 3000 * p.pitch, 3.0, 1, 0.0005, 0.008), 0.0);
    b.Mix(Thump(0.06, 900 * p.pitch, 500 * p.pitch, 0.012), 0.0, 0.5);
    return b;
}

// The sweep rises, and the 0.05 s attack makes it swell instead of snap.
Buffer Draw(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.25);
    b.Mix(NoiseBurst(n, 0.22, 1500, 6000, 1.2, 1, 0.05, 0.06), 0.0);
    return b;
}

Buffer Coins(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.7);
    // The gap is drawn anew and multiplied by i, not added up, so a later coin can land before an
    // earlier one. The last starts at 0.39 s at the latest, and ringing past 0.7 s is dropped.
    for (int i = 0; i < 5; ++i)
        b.Mix(Metal(n, 0.4, n.Range(2400, 3600) * p.pitch, 0.12, 5), 0.03 + i * n.Range(0.04, 0.09),
              n.Range(0.5, 1.0));
    return b;
}

// The coins follow p.pitch, but the ring laid over them stays at 1760 Hz. The clip keeps the 0.7 s
// length of Coins, which cuts the ring's tail.
Buffer Register(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b = Coins(p);
    b.Mix(Metal(n, 0.6, 1760, 0.35, 4), 0.2, 0.8);
    return b;
}

Buffer Rummage(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.8);
    // Each burst has its own random centre, so they sound like different objects. The last starts
    // by 0.64 s and ends within the 0.8 s buffer.
    for (int i = 0; i < 7; ++i) {
        const double c = n.Range(500, 3000);
        b.Mix(NoiseBurst(n, 0.12, c, c * 0.6, 1.5, 1, 0.01, 0.03), i * 0.1 + n.Range(0, 0.04),
              n.Range(0.4, 1.0));
    }
    b.Mix(Metal(n, 0.3, 900, 0.06, 4), 0.45, 0.3);
    return b;
}

// Two strikes 0.13 s apart, each of metal with a burst of noise; the second is slightly lower,
// like a handle tried and falling back.
Buffer Locked(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.45);
    b.Mix(Metal(n, 0.2, 420, 0.04, 6), 0.0);
    b.Mix(NoiseBurst(n, 0.1, 1500, 900, 2.0, 1, 0.001, 0.02), 0.0, 0.6);
    b.Mix(Metal(n, 0.2, 400, 0.05, 6), 0.13);
    b.Mix(NoiseBurst(n, 0.1, 1400, 900, 2.0, 1, 0.001, 0.02), 0.13, 0.6);
    return b;
}

// Here the second strike is higher and rings longer than the first, which sets it apart from
// Locked.
Buffer Unlocked(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.5);
    b.Mix(Metal(n, 0.2, 700, 0.03, 5), 0.0);
    b.Mix(Metal(n, 0.35, 1100, 0.08, 5), 0.12);
    b.Mix(NoiseBurst(n, 0.08, 4000, 2500, 2.0, 1, 0.001, 0.01), 0.12, 0.7);
    return b;
}

// High-passed noise gives the scrape, and the metal enters 0.05 s later, while the scrape is still
// strong.
Buffer WeaponShow(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.5);
    b.Mix(NoiseBurst(n, 0.3, 4000, 9000, 2.0, 2, 0.02, 0.08), 0.0, 0.7);
    b.Mix(Metal(n, 0.45, 2200, 0.15, 5), 0.05, 0.5);
    return b;
}

// The two strings are a fifth apart; the second starts 0.08 s later and still ends inside the
// buffer.
Buffer HealShow(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.5);
    b.Mix(Pluck(n, 0.5, 523.25, 0.996), 0.0, 0.6);
    b.Mix(Pluck(n, 0.4, 784.0, 0.996), 0.08, 0.4);
    return b;
}

Buffer ToolShow(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.4);
    b.Mix(Metal(n, 0.3, 1300, 0.06, 6), 0.0);
    b.Mix(Metal(n, 0.3, 1700, 0.06, 6), 0.09, 0.7);
    return b;
}

// The falling sine carries the sound, and 0.03 s of noise sharpens its start.
Buffer Button(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.1);
    b.Mix(Thump(0.08, 1400, 900, 0.02), 0.0, 0.7);
    b.Mix(NoiseBurst(n, 0.03, 5000, 4000, 2.0, 1, 0.0005, 0.005), 0.0, 0.4);
    return b;
}

Buffer Slide(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.4);
    b.Mix(NoiseBurst(n, 0.38, 600, 3500, 1.0, 1, 0.15, 0.12), 0.0);
    return b;
}

Buffer Invalid(const ClipParams& p) {
    (void)p;
    Buffer b(R, 0.32);
    Osc o;
    Svf f;
    for (std::size_t i = 0; i < b.Size(); ++i) {
        const double t = double(i) / R;
        // Two beeps: the first envelope ends at 0.115 s and the second starts at 0.16 s. The pitch
        // switches at 0.14 s, in the silence between them, so the jump is not heard. Ahr gives
        // zero for negative time, which keeps the second beep silent until then.
        const double env = Ahr(t, 0.005, 0.09, 0.02) + Ahr(t - 0.16, 0.005, 0.11, 0.03);
        b[i] = float(f.Step(o.Square(t < 0.14 ? 196.0 : 164.8, R), 1200, 0.8, R).low * env);
    }
    return b;
}

// The pitch falls from 1.15 to 0.96 of f0 over the clip, so at pitch 1 it goes from about 196 to
// 163 Hz.
Buffer Hurt(const ClipParams& p) {
    Noise n(p.seed);
    const double f0 = 170 * p.pitch;
    Buffer b = Voice(
        n, 0.38, [f0](double t) { return f0 * (1.15 - 0.5 * t); }, VOWEL_A, VOWEL_U, 0.15, 0.3, 0.01, 0.2);
    b.Mix(Thump(0.15, 160, 60, 0.04), 0.0, 0.6);
    return b;
}

Buffer Groan(const ClipParams& p) {
    Noise n(p.seed);
    // The shortest length, 1.0 s, still leaves room for the 0.12 s attack and 0.4 s release.
    const double f0 = n.Range(78, 92) * p.pitch, len = n.Range(1.0, 1.3);
    Buffer b = Voice(
        n, len, [f0, len](double t) { return f0 * (1.0 + 0.15 * std::sin(PI * t / len) - 0.1 * t); }, VOWEL_U,
        VOWEL_O, 0.45, 0.4, 0.12, 0.4);
    // Drawn after the voice, so turning metal on leaves the voice itself unchanged.
    if (p.metal) b.Mix(Metal(n, 0.5, 300, 0.1, 6), 0.1, 0.4);
    return b;
}

// Strong roughness and breath carry the growl, while the pitch falls from 1.2 to 0.84 of f0.
Buffer Snarl(const ClipParams& p) {
    Noise n(p.seed);
    const double f0 = n.Range(110, 140) * p.pitch;
    Buffer b = Voice(
        n, 0.6, [f0](double t) { return f0 * (1.2 - 0.6 * t); }, VOWEL_A, VOWEL_E, 0.8, 0.7, 0.02, 0.25);
    b.Mix(NoiseBurst(n, 0.4, 2000, 800, 1.0, 1, 0.01, 0.15), 0.0, 0.35);
    return b;
}

Buffer Cackle(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 1.2);
    // Syllables of 0.14 s start every 0.17 s, leaving 0.03 s of silence between them. Each starts
    // from a higher base than the last, 260 up to 350 Hz before the random spread, and is quieter,
    // down to 0.6.
    for (int i = 0; i < 6; ++i) {
        const double f0 = (260 + i * 18) * p.pitch * n.Range(0.95, 1.05);
        b.Mix(Voice(
                  n, 0.14, [f0](double t) { return f0 * (1.0 + 1.5 * t); }, VOWEL_A, VOWEL_E, 0.25, 0.5,
                  0.008, 0.07),
              i * 0.17, 1.0 - i * 0.08);
    }
    return b;
}

Buffer Wail(const ClipParams& p) {
    Noise n(p.seed);
    const double f0 = 190 * p.pitch, len = 1.5;
    return Voice(
        n, len,
        [f0, len](double t) {
            const double u = t / len;
            // The arch goes from 0.8 of f0 up to 1.3 and back, with a five-a-second vibrato on
            // top.
            return f0 * (0.8 + 0.5 * std::sin(PI * u) + 0.03 * std::sin(2 * PI * 5 * t));
        },
        VOWEL_U, VOWEL_A, 0.2, 0.35, 0.2, 0.6);
}

Buffer Gurgle(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b = Voice(
        n, 1.1, [&p](double t) { return 65 * p.pitch * (1.0 + 0.1 * std::sin(2 * PI * 3 * t)); }, VOWEL_O,
        VOWEL_U, 0.9, 0.6, 0.1, 0.3);
    // Bubbles over the voice: short sines that rise by 12 times f0 per second, scattered at
    // random. The latest ends at 1.01 s, inside the 1.1 s clip.
    for (int i = 0; i < 9; ++i) {
        const double at = n.Range(0.05, 0.95), f0 = n.Range(180, 420) * p.pitch;
        Buffer blip(R, 0.06);
        Osc o;
        for (std::size_t k = 0; k < blip.Size(); ++k) {
            const double t = double(k) / R;
            blip[k] = float(o.Sine(f0 * (1.0 + 12.0 * t), R) * Perc(t, 0.002, 0.015));
        }
        b.Mix(blip, at, 0.5);
    }
    return b;
}

// Changes a copy, so the caller's parameters stay as they were. At pitch 1, Groan then draws its
// voice between 62.4 and 73.6 Hz.
Buffer ClankGroan(const ClipParams& p) {
    ClipParams q = p;
    q.metal = true;
    q.pitch = p.pitch * 0.8;
    return Groan(q);
}

// With roughness 1 the level swings between zero and double, and the thump gives weight to the
// start.
Buffer Roar(const ClipParams& p) {
    Noise n(p.seed);
    const double f0 = 62 * p.pitch;
    Buffer b = Voice(
        n, 1.2, [f0](double t) { return f0 * (1.3 - 0.3 * t); }, VOWEL_A, VOWEL_O, 1.0, 0.8, 0.05, 0.5);
    b.Mix(Thump(0.4, 90, 40, 0.15), 0.0, 0.8);
    return b;
}

Buffer Screech(const ClipParams& p) {
    Noise n(p.seed);
    const double f0 = 520 * p.pitch;
    // The 40 Hz vibrato is a fixed width and does not scale with p.pitch, unlike the climb beneath
    // it.
    return Voice(
        n, 0.7, [f0](double t) { return f0 * (1.0 + 0.6 * t) + 40 * std::sin(2 * PI * 11 * t); }, VOWEL_E,
        VOWEL_I, 0.6, 0.8, 0.02, 0.3);
}

// Only the noise follows p.pitch; the growl under it stays around 70 Hz.
Buffer Hiss(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b = NoiseBurst(n, 0.8, 3500 * p.pitch, 5000 * p.pitch, 1.5, 1, 0.1, 0.35);
    b.Mix(Voice(
              n, 0.6, [](double) { return 70.0; }, VOWEL_U, VOWEL_U, 0.9, 0.5, 0.05, 0.3),
          0.1, 0.5);
    return b;
}

// Twang, Zip and Door also use this as their closing knock, so a change here alters them too.
Buffer Thud(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.4);
    b.Mix(Thump(0.35, 140 * p.pitch, 55 * p.pitch, 0.08), 0.0);
    b.Mix(NoiseBurst(n, 0.12, 1800 * p.pitch, 600, 1.0, 0, 0.001, 0.03), 0.0, 0.8);
    return b;
}

// One noise sweep opens upwards and a second closes from 0.12 s; their overlap gives the wet
// sound.
Buffer Squelch(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.45);
    b.Mix(Thump(0.3, 110 * p.pitch, 50, 0.06), 0.0, 0.7);
    b.Mix(NoiseBurst(n, 0.35, 400, 2500, 3.0, 1, 0.005, 0.08), 0.01);
    b.Mix(NoiseBurst(n, 0.2, 1200, 300, 3.0, 1, 0.005, 0.05), 0.12, 0.6);
    return b;
}

Buffer Clank(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.6);
    // Seven partials bring in the 1.51 ratio, at about 574 Hz for pitch 1, which fills the wide
    // gap above the base.
    b.Mix(Metal(n, 0.55, 380 * p.pitch, 0.18, 7), 0.0);
    b.Mix(NoiseBurst(n, 0.08, 5000, 2000, 1.5, 1, 0.0005, 0.015), 0.0, 0.8);
    b.Mix(Thump(0.2, 150, 70, 0.05), 0.0, 0.5);
    return b;
}

Buffer Slash(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.4);
    b.Mix(NoiseBurst(n, 0.22, 1200 * p.pitch, 7000 * p.pitch, 2.0, 1, 0.08, 0.05), 0.0);
    // The hit lands as the swish fades; the buffer ends at 0.4 s, so only the first 0.26 s of
    // Squelch is heard.
    b.Mix(Squelch(p), 0.14, 0.6);
    return b;
}

Buffer Chainsaw(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 1.3);
    Osc o, lfo;
    Svf f;
    for (std::size_t i = 0; i < b.Size(); ++i) {
        const double t = double(i) / R;
        // The engine revs from 70 to 120 Hz in the first third of a second, then holds with a
        // wobble of 6 Hz either way.
        const double rev = 70 + 50 * std::min(1.0, t * 3.0) + 6 * lfo.Sine(7, R);
        const double v = o.Saw(rev * p.pitch, R) * 0.7 + n.White() * 0.4;
        b[i] = float(f.Step(v, 2500, 1.2, R).low * Ahr(t, 0.05, 1.0, 0.25) *
                     (0.8 + 0.2 * std::sin(2 * PI * 31 * t)));
    }
    return b;
}

Buffer Gunshot(const ClipParams& p) {
    Noise n(p.seed);
    // Tail stretches both the length and the decays: 1 gives 0.7 s, and 0.4 gives 0.4 s.
    const double len = 0.5 * p.tail + 0.2;
    Buffer b(R, len);
    b.Mix(NoiseBurst(n, len, 9000 * p.pitch, 400, 0.8, 0, 0.0005, 0.06 * p.tail), 0.0);
    b.Mix(NoiseBurst(n, 0.05, 3000, 2000, 1.0, 2, 0.0002, 0.008), 0.0, 0.9);
    b.Mix(Thump(0.3, 120 * p.pitch, 45, 0.07 * p.tail), 0.0, 1.0);
    // A quiet layer with a slow attack stands in for the surroundings answering the shot. It is as
    // long as the clip but starts 0.03 s late, so its last 0.03 s is dropped.
    b.Mix(NoiseBurst(n, len, 1200, 300, 0.7, 0, 0.05, 0.15 * p.tail), 0.03, 0.25);
    return b;
}

Buffer Burst(const ClipParams& p) {
    Buffer b(R, 0.7);
    for (int i = 0; i < 5; ++i) {
        ClipParams q = p;
        // A seed of its own for each shot, so that the five are not exact copies.
        q.seed = p.seed + std::uint64_t(i);
        // Overrides the caller's tail to keep each shot at 0.4 s; they start every 0.085 s and
        // overlap.
        q.tail = 0.4;
        b.Mix(Gunshot(q), i * 0.085, i == 4 ? 1.0 : 0.8);
    }
    return b;
}

Buffer Twang(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.6);
    b.Mix(Pluck(n, 0.5, 110 * p.pitch, 0.99), 0.0, 0.8);
    b.Mix(NoiseBurst(n, 0.25, 2000, 6000, 1.5, 1, 0.02, 0.06), 0.02, 0.5);
    // The bolt's impact comes 0.32 s after the string, and its end is cut at 0.6 s.
    b.Mix(Thud(p), 0.32, 0.5);
    return b;
}

Buffer Blast(const ClipParams& p) {
    Noise n(p.seed);
    const double len = 1.4 * p.tail;
    Buffer b(R, len);
    b.Mix(NoiseBurst(n, len, 5000 * p.pitch, 150, 0.8, 0, 0.002, 0.35 * p.tail), 0.0);
    b.Mix(Thump(len, 80 * p.pitch, 30, 0.3 * p.tail), 0.0, 1.2);
    // Debris falls at random moments between 0.1 s and 80% of the length, up to 1.12 s when tail
    // is 1.
    for (int i = 0; i < 12; ++i)
        b.Mix(NoiseBurst(n, 0.02, 4000, 3000, 2.0, 1, 0.0003, 0.004), n.Range(0.1, len * 0.8),
              n.Range(0.1, 0.4));
    return b;
}

Buffer Fire(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 1.6);
    // Only the seed comes from the caller, so p.pitch and p.tail have no effect on this recipe.
    b.Mix(Blast(ClipParams{p.seed, 1.2, 0.5, false}), 0.0, 0.5);
    b.Mix(NoiseBurst(n, 1.5, 600, 1800, 0.7, 1, 0.2, 0.8), 0.05, 0.8);
    for (int i = 0; i < 25; ++i)
        b.Mix(NoiseBurst(n, 0.02, 5000, 3500, 2.0, 1, 0.0003, 0.003), n.Range(0.1, 1.5), n.Range(0.2, 0.6));
    return b;
}

Buffer Bandage(const ClipParams& p) {
    Noise n(p.seed);
    // The clicks form the clip itself; the noise laid over them binds them into one tearing sound.
    Buffer b = Clicks(n, 0.55, 90, 2500, 0.4, 0.006);
    b.Mix(NoiseBurst(n, 0.55, 1500, 3000, 1.0, 1, 0.05, 0.3), 0.0, 0.6);
    return b;
}

Buffer Pills(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.6);
    // The rattles fall in random order, which Mix allows because it only adds. The latest ends at
    // 0.5 s.
    for (int i = 0; i < 14; ++i)
        b.Mix(Metal(n, 0.05, n.Range(2500, 4500), 0.01, 3), n.Range(0.0, 0.45), n.Range(0.3, 0.8));
    return b;
}

Buffer Eat(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.7);
    // Three crunches of 0.15 s start 0.22 s apart, leaving a short silence between bites.
    for (int i = 0; i < 3; ++i)
        b.Mix(NoiseBurst(n, 0.15, 2500, 700, 1.0, 0, 0.003, 0.04), i * 0.22, 1.0);
    return b;
}

Buffer Gulp(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.8);
    for (int i = 0; i < 3; ++i) {
        Buffer g(R, 0.18);
        // A new oscillator and filter for each gulp, so no phase or ringing carries over. The
        // noise stream runs on, so the gulps differ slightly.
        Osc o;
        Svf f;
        for (std::size_t k = 0; k < g.Size(); ++k) {
            const double t = double(k) / R;
            g[k] = float(f.Step(o.Sine(180 + 900 * t, R) + n.White() * 0.3, 900, 2.0, R).low *
                         Perc(t, 0.01, 0.05));
        }
        b.Mix(g, i * 0.24, 1.0);
    }
    return b;
}

// The zip ends at 0.35 s, before the metal at 0.45 s; the string that follows ends just as the
// buffer does.
Buffer Kit(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.8);
    b.Mix(Clicks(n, 0.35, 120, 3000, 0.2), 0.0, 0.8);
    b.Mix(Metal(n, 0.3, 1500, 0.05, 5), 0.45, 0.6);
    b.Mix(Pluck(n, 0.3, 392, 0.995), 0.5, 0.4);
    return b;
}

Buffer Inject(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.7);
    b.Mix(Metal(n, 0.1, 3000, 0.01, 3), 0.0, 0.6);
    b.Mix(NoiseBurst(n, 0.5, 6000, 9000, 1.0, 2, 0.1, 0.15), 0.05, 0.6);
    Buffer rise(R, 0.5);
    Osc o;
    for (std::size_t k = 0; k < rise.Size(); ++k) {
        const double t = double(k) / R;
        // The envelope's 0.1 + 0.2 + 0.2 s fills the 0.5 s buffer, so the tone fades out fully
        // while climbing from 600 to 1000 Hz.
        rise[k] = float(o.Sine(600 + 800 * t, R) * Ahr(t, 0.1, 0.2, 0.2) * 0.4);
    }
    b.Mix(rise, 0.15);
    return b;
}

Buffer Ratchet(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.7);
    // Eight clicks, the last over by 0.54 s, just before the clank at 0.58 s. The clank is cut off
    // at 0.7 s.
    for (int i = 0; i < 8; ++i)
        b.Mix(Metal(n, 0.05, 1800, 0.008, 4), i * 0.07, 0.8);
    b.Mix(Clank(ClipParams{p.seed, 1.6, 1.0, false}), 0.58, 0.5);
    return b;
}

Buffer Bell(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 1.2);
    b.Mix(Metal(n, 1.2, 1318.5, 0.5, 5), 0.0);
    // The second bell is about a major third higher and starts while the first still rings.
    b.Mix(Metal(n, 1.0, 1318.5 * 1.26, 0.4, 5), 0.15, 0.6);
    return b;
}

Buffer Zip(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 0.45);
    b.Mix(Clicks(n, 0.35, 160 * p.pitch, 3500 * p.pitch, 0.15, 0.003), 0.0);
    b.Mix(NoiseBurst(n, 0.4, 2000 * p.pitch, 4000 * p.pitch, 1.0, 1, 0.03, 0.2), 0.0, 0.4);
    // The slider's stop, just before the teeth end at 0.35 s; p.pitch does not reach it.
    b.Mix(Thud(ClipParams{p.seed, 1.4, 1.0, false}), 0.33, 0.4);
    return b;
}

Buffer Door(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b = Voice(
        n, 0.9, [](double t) { return 95.0 + 60.0 * t + 15 * std::sin(2 * PI * 3 * t); }, VOWEL_E, VOWEL_I,
        0.9, 0.1, 0.05, 0.15);
    b.Mix(Thud(ClipParams{p.seed, 0.6, 1.0, false}), 0.75, 1.0);
    Buffer out(R, 1.2);
    out.Mix(b, 0.0, 0.8);
    return out;
}

Buffer Rest(const ClipParams& p) {
    Noise n(p.seed);
    Buffer b(R, 1.8);
    const double notes[] = {659.25, 523.25, 440.0, 329.63};
    for (int i = 0; i < 4; ++i)
        b.Mix(Pluck(n, 1.0, notes[i], 0.997), i * 0.22, 0.6);
    // Applied once the four falling notes are in, so that all of them echo.
    b.Echo(0.18, 0.35, 0.4);
    return b;
}

Buffer Radio(const ClipParams& p) {
    Noise n(p.seed);
    // Equal start and end cutoffs keep the static steady, so only the tone laid over it falls,
    // from 1800 Hz to about 680 Hz.
    Buffer b = NoiseBurst(n, 0.9, 2500, 2500, 0.8, 1, 0.05, 0.6);
    Buffer tone(R, 0.8);
    Osc o;
    for (std::size_t k = 0; k < tone.Size(); ++k) {
        const double t = double(k) / R;
        tone[k] = float(o.Sine(1800 - 1400 * t, R) * Ahr(t, 0.05, 0.5, 0.2) * 0.3);
    }
    b.Mix(tone, 0.05);
    return b;
}

// Built on first use, then only read. A recipe can be reached by name only through an entry here.
const std::map<std::string, Fn>& Table() {
    static const std::map<std::string, Fn> table = {
        {"deal", Deal},
        {"flip", Flip},
        {"tick", Tick},
        {"draw", Draw},
        {"register", Register},
        {"rummage", Rummage},
        {"locked", Locked},
        {"unlocked", Unlocked},
        {"weapon_show", WeaponShow},
        {"heal_show", HealShow},
        {"tool_show", ToolShow},
        {"button", Button},
        {"slide", Slide},
        {"invalid", Invalid},
        {"hurt", Hurt},
        {"groan", Groan},
        {"snarl", Snarl},
        {"cackle", Cackle},
        {"wail", Wail},
        {"gurgle", Gurgle},
        {"clank_groan", ClankGroan},
        {"roar", Roar},
        {"screech", Screech},
        {"hiss", Hiss},
        {"thud", Thud},
        {"squelch", Squelch},
        {"clank", Clank},
        {"slash", Slash},
        {"chainsaw", Chainsaw},
        {"gunshot", Gunshot},
        {"burst", Burst},
        {"twang", Twang},
        {"blast", Blast},
        {"fire", Fire},
        {"bandage", Bandage},
        {"pills", Pills},
        {"eat", Eat},
        {"gulp", Gulp},
        {"kit", Kit},
        {"inject", Inject},
        {"ratchet", Ratchet},
        {"coins", Coins},
        {"bell", Bell},
        {"zip", Zip},
        {"door", Door},
        {"rest", Rest},
        {"radio", Radio},
    };
    return table;
}

} // namespace

// Throws for a name not in the table, but passes the parameters on unchecked.
Buffer Recipes::Make(const std::string& recipe, const ClipParams& p) {
    const auto it = Table().find(recipe);
    if (it == Table().end()) throw std::invalid_argument("unknown sound recipe \"" + recipe + "\"");
    return it->second(p);
}

// The map keeps its keys sorted, so the names come out in alphabetical order, not in the order of
// the table's text.
std::vector<std::string> Recipes::Names() {
    std::vector<std::string> names;
    for (const auto& [name, fn] : Table())
        names.push_back(name);
    return names;
}

} // namespace talom::tools
