/*
 * Builds each game sound sample by sample and hands the device a maker for it. AddGameSounds
 * registers one maker per listed name, and MakeGameSound picks the recipe for a name. A recipe
 * lays knocks, bells or beeps into a Mix buffer of fixed length, and Finish fades the end, scales
 * the peak and moves the samples out into a sound. Cue is the way to play one, and it reads the
 * players' switch first. A new sound needs both a place in the list of names and its own recipe.
 */
#include "Assets/Scripts/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "Assets/Scripts/PreferenceKeys.h"
#include "Platform/PreferencesStore.h"
#include "Platform/World.h"

namespace duochess {

namespace {

constexpr int Rate = 44100;
// Every sound is scaled so its loudest sample has this size.
constexpr float Peak = 0.6f;
constexpr double Tau = 2 * std::numbers::pi;

// A steady sine made by turning a point round the circle a fixed angle each
// sample: far cheaper than a sine per sample, and as exact over a second.
class Turning {
public:
    // The angle turned per sample is Tau * pitch / Rate: at 420 Hz one turn takes 44100 / 420 =
    // 105 samples.
    explicit Turning(double pitch)
        : m_stepCos(std::cos(Tau * pitch / Rate))
        , m_stepSin(std::sin(Tau * pitch / Rate))
    {
    }
    // This sample's value; the first is sin 0.
    double Next()
    {
        double value = m_sin;
        // The new cosine waits in c because the sine on the next line still needs the old one.
        double c = m_cos * m_stepCos - m_sin * m_stepSin;
        m_sin = m_sin * m_stepCos + m_cos * m_stepSin;
        m_cos = c;
        return value;
    }

private:
    double m_stepCos, m_stepSin;
    double m_cos = 1, m_sin = 0;
};

class Mix {
public:
    // The length is fixed here and the buffer starts silent; whatever a later note would add past
    // its end is dropped.
    explicit Mix(double seconds)
        : m_samples(static_cast<size_t>(seconds * Rate), 0.0f)
    {
    }

    // A struck wooden piece: a low body whose pitch falls a little as it
    // dies away, over a short burst of softened noise.
    void Knock(double at, double pitch, double amplitude, double ring = 0.03)
    {
        // The noise is seeded from the pitch alone, so the same knock has the same samples
        // whenever it is made.
        uint32_t noise = 0x9E3779B9u ^ static_cast<uint32_t>(pitch * 1000);
        double phase = 0, smooth = 0;
        size_t start = Index(at);
        // After six times `ring` the body has fallen to about e^-6, or 0.25% of its start, so
        // stopping there is not heard.
        size_t length = static_cast<size_t>(ring * 6 * Rate);
        // Each fade is a factor applied once per sample, which brings its level down to 1/e after
        // the given time without an exp in the loop.
        double glide = 1, glide_fade = std::exp(-1.0 / (0.008 * Rate));
        double body_level = 1, body_fade = std::exp(-1.0 / (ring * Rate));
        double click_level = 1, click_fade = std::exp(-1.0 / (0.004 * Rate));
        for (size_t k = 0; k < length && start + k < m_samples.size(); ++k) {
            double t = static_cast<double>(k) / Rate;
            // The phase is summed step by step so that the falling pitch never makes the wave
            // jump. A 420 Hz knock starts at 1.35 * 420 = 567 Hz and settles to 420 with a time
            // constant of 8 ms.
            phase += Tau * pitch * (1 + 0.35 * glide) / Rate;
            double body = std::sin(phase) + 0.3 * std::sin(2.7 * phase);
            noise = noise * 1664525u + 1013904223u;
            // The upper 24 bits, divided by 2^23 and less 1, give a value from -1 to just under 1.
            double white = static_cast<double>(noise >> 8) / (1u << 23) - 1;
            // Moving a quarter of the way to each new value takes the hiss off the noise.
            smooth += 0.25 * (white - smooth);
            double envelope = Attack(t, 0.0015) * body_level;
            // Samples are added, not set, so that strokes can overlap; sums above 1 do no harm
            // because Finish scales the whole mix.
            m_samples[start + k] += static_cast<float>(amplitude * (envelope * body + 0.8 * smooth * click_level));
            glide *= glide_fade;
            body_level *= body_fade;
            click_level *= click_fade;
        }
    }

    // A soft bell: a pure note with two faint overtones, dying away.
    void Bell(double at, double pitch, double amplitude, double ring)
    {
        size_t start = Index(at);
        size_t length = static_cast<size_t>(ring * 7 * Rate);
        // The third tone is slightly off a true multiple, 2648.8 Hz instead of 2640 over A5.
        Turning first(pitch), second(2 * pitch), third(3.01 * pitch);
        double fade = std::exp(-1.0 / (ring * Rate));
        double fade_second = std::exp(-1.0 / (ring * 0.5 * Rate));
        double envelope = 1, overtone = 1;
        for (size_t k = 0; k < length && start + k < m_samples.size(); ++k) {
            double t = static_cast<double>(k) / Rate;
            // The octave carries its own fade and the common envelope as well, so it dies three
            // times as fast as the note itself.
            double tone = first.Next() + 0.25 * overtone * second.Next() + 0.08 * third.Next();
            m_samples[start + k] += static_cast<float>(amplitude * Attack(t, 0.004) * envelope * tone);
            envelope *= fade;
            overtone *= fade_second;
        }
    }

    // A short even beep, rounded at both ends so it does not click.
    void Beep(double at, double pitch, double amplitude, double length)
    {
        size_t start = Index(at);
        size_t count = static_cast<size_t>(length * Rate);
        Turning first(pitch), third(3 * pitch);
        for (size_t k = 0; k < count && start + k < m_samples.size(); ++k) {
            double t = static_cast<double>(k) / Rate;
            // The smaller of the two ramps wins: 6 ms up from the start, 12 ms down towards the
            // end.
            double edge = std::min(Attack(t, 0.006), Attack(length - t, 0.012));
            m_samples[start + k] += static_cast<float>(amplitude * edge * (first.Next() + 0.2 * third.Next()));
        }
    }

    // To be called once, as the last step: it moves the samples out of the mix.
    duo::Sound Finish(const std::string& name, float peak = Peak)
    {
        // A last short fade, so no sound ends on a step.
        size_t fade = std::min<size_t>(m_samples.size(), Rate / 100);
        // The last sample is multiplied by 0 and the ones before it by steadily more, over 441
        // samples or 10 ms. This comes before the peak is measured, so the scaling fits what is
        // really kept.
        for (size_t k = 0; k < fade; ++k)
            m_samples[m_samples.size() - 1 - k] *= static_cast<float>(k) / static_cast<float>(fade);
        float loudest = 0;
        for (float s : m_samples)
            loudest = std::max(loudest, std::abs(s));
        // A silent mix is left as it is; scaling it would divide by zero.
        if (loudest > 0)
            for (float& s : m_samples)
                s *= peak / loudest;
        duo::Sound sound;
        sound.Name = name;
        sound.Rate = Rate;
        sound.Samples = std::move(m_samples);
        return sound;
    }

private:
    size_t Index(double at) const { return static_cast<size_t>(std::max(0.0, at) * Rate); }
    static double Attack(double t, double length) { return t >= length ? 1.0 : std::max(0.0, t / length); }

    std::vector<float> m_samples;
};

// Notes, in hertz.
constexpr double C5 = 523.25, E5 = 659.26, G5 = 783.99, C6 = 1046.5, A5 = 880.0, D6 = 1174.66, G4 = 392.0,
                 E4 = 329.63, C4 = 261.63;

}

const std::vector<std::string>& GameSoundNames()
{
    static const std::vector<std::string> names {sounds::Move, sounds::Capture, sounds::Castle, sounds::Check,
        sounds::Promotion, sounds::End, sounds::LowTime};
    return names;
}

duo::Sound MakeGameSound(const std::string& name)
{
    if (name == sounds::Move) {
        Mix mix(0.16);
        mix.Knock(0, 420, 1.0);
        return mix.Finish(name);
    }
    if (name == sounds::Capture) {
        Mix mix(0.26);
        mix.Knock(0, 300, 1.0, 0.035);
        // The second stroke lands 55 ms in, while the first is still ringing, and the two add up.
        mix.Knock(0.055, 520, 0.8, 0.03);
        return mix.Finish(name);
    }
    if (name == sounds::Castle) {
        Mix mix(0.3);
        mix.Knock(0, 440, 0.9);
        mix.Knock(0.12, 380, 1.0);
        return mix.Finish(name);
    }
    if (name == sounds::Check) {
        Mix mix(0.6);
        mix.Knock(0, 420, 0.5);
        mix.Bell(0.01, A5, 0.5, 0.09);
        mix.Bell(0.13, D6, 0.6, 0.12);
        return mix.Finish(name);
    }
    if (name == sounds::Promotion) {
        Mix mix(0.7);
        const double run[4] = {C5, E5, G5, C6};
        // Each note starts 70 ms after the last, louder and longer: the fourth begins at 0.21 s
        // with amplitude 0.75 and ring 0.17. The mix ends before that one has died away, and the
        // fade in Finish closes it.
        for (int k = 0; k < 4; ++k)
            mix.Bell(0.07 * k, run[k], 0.45 + 0.1 * k, 0.08 + 0.03 * k);
        return mix.Finish(name);
    }
    if (name == sounds::End) {
        Mix mix(0.95);
        mix.Bell(0, G4, 0.55, 0.16);
        mix.Bell(0.16, E4, 0.55, 0.16);
        mix.Bell(0.32, C4, 0.5, 0.22);
        mix.Bell(0.32, G4, 0.3, 0.2);
        mix.Bell(0.32, E5, 0.15, 0.18);
        return mix.Finish(name);
    }
    if (name == sounds::LowTime) {
        Mix mix(0.3);
        mix.Beep(0, 1320, 0.8, 0.07);
        mix.Beep(0.14, 1320, 0.8, 0.07);
        // An even tone sounds louder than a struck one of the same peak.
        return mix.Finish(name, 0.4f);
    }
    duo::Sound none;
    none.Name = name;
    none.Rate = Rate;
    return none;
}

void AddGameSounds(duo::Device& device)
{
    // The maker holds its own copy of the name, and no samples are computed until it is called.
    for (const std::string& name : GameSoundNames())
        device.AddSound(name, [name] { return MakeGameSound(name); });
}

bool SoundIsOn() { return duo::Preferences::ReadInt(SoundKey, 1) != 0; }

// The switch is read at every cue, so a change in it counts from the next sound on.
void Cue(const char* name)
{
    if (SoundIsOn())
        duo::PlaySound(name);
}

}
