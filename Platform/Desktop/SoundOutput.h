// The game's sounds through SDL's audio: the device is opened once, at the
// start (and runs from the first sound on), and a callback on SDL's audio thread mixes every sound that is
// playing, so starting one costs the frame only a short lock. Without an
// audio device the game plays on in silence.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Device.h"

namespace duo::desktop {

class SoundOutput {
public:
    SoundOutput();
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    bool IsOpen() const { return m_device != 0; }
    void Play(const Sound& sound);

private:
    using Samples = std::shared_ptr<const std::vector<float>>;
    struct Voice {
        Samples Data;
        size_t At = 0;
    };
    static void Fill(void* self, unsigned char* stream, int bytes);
    void Mix(float* out, size_t count);

    unsigned m_device = 0;
    int m_rate = 44100;
    bool m_started = false;
    bool m_playing = false;
    // Each sound's samples at the device's rate, kept for the next time.
    std::map<std::string, Samples> m_made;
    // Touched on the audio thread, under the device's lock.
    std::vector<Voice> m_voices;
};

}
