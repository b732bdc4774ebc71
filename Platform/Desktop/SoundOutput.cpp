#include "Platform/Desktop/SoundOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "Platform/Log.h"

namespace duo::desktop {

namespace {

// More sounds at once than the game ever makes; the oldest gives way.
constexpr size_t MostVoices = 8;

// A sound at another rate, resampled by straight lines between its samples
// (the game's sounds have nothing near the top of the audible range, so
// this is clean enough).
std::vector<float> Resampled(const Sound& sound, int rate)
{
    if (sound.Rate == rate || sound.Rate <= 0 || sound.Samples.empty())
        return sound.Samples;
    double step = static_cast<double>(sound.Rate) / rate;
    size_t count = static_cast<size_t>(static_cast<double>(sound.Samples.size()) / step);
    std::vector<float> out(count);
    for (size_t k = 0; k < count; ++k) {
        double at = static_cast<double>(k) * step;
        size_t i = static_cast<size_t>(at);
        double part = at - static_cast<double>(i);
        float a = sound.Samples[std::min(i, sound.Samples.size() - 1)];
        float b = sound.Samples[std::min(i + 1, sound.Samples.size() - 1)];
        out[k] = static_cast<float>(a + (b - a) * part);
    }
    return out;
}

}

SoundOutput::SoundOutput()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("No sound: ") + SDL_GetError());
        return;
    }
    m_started = true;
    SDL_AudioSpec wanted {};
    wanted.freq = 44100;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    // About 12 ms a buffer: a sound starts within a frame of being asked for.
    wanted.samples = 512;
    wanted.callback = &SoundOutput::Fill;
    wanted.userdata = this;
    SDL_AudioSpec got {};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (m_device == 0) {
        Log::Info(std::string("No sound: ") + SDL_GetError());
        return;
    }
    m_rate = got.freq;
    // The device stays paused, asking nothing of the system, until the
    // first sound: a player with the sound off never wakes it.
}

SoundOutput::~SoundOutput()
{
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device);
    if (m_started)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundOutput::Play(const Sound& sound)
{
    if (m_device == 0 || sound.Samples.empty())
        return;
    Samples& made = m_made[sound.Name];
    if (!made)
        made = std::make_shared<const std::vector<float>>(Resampled(sound, m_rate));
    SDL_LockAudioDevice(m_device);
    if (m_voices.size() >= MostVoices)
        m_voices.erase(m_voices.begin());
    m_voices.push_back({made, 0});
    SDL_UnlockAudioDevice(m_device);
    if (!m_playing) {
        m_playing = true;
        SDL_PauseAudioDevice(m_device, 0);
    }
}

void SoundOutput::Fill(void* self, unsigned char* stream, int bytes)
{
    static_cast<SoundOutput*>(self)->Mix(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float));
}

void SoundOutput::Mix(float* out, size_t count)
{
    std::fill(out, out + count, 0.0f);
    for (Voice& voice : m_voices) {
        const std::vector<float>& data = *voice.Data;
        size_t n = std::min(count, data.size() - voice.At);
        for (size_t k = 0; k < n; ++k)
            out[k] += data[voice.At + k];
        voice.At += n;
    }
    std::erase_if(m_voices, [](const Voice& v) { return v.At >= v.Data->size(); });
    for (size_t k = 0; k < count; ++k)
        out[k] = std::clamp(out[k], -1.0f, 1.0f);
}

}
