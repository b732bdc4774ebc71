#include "WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace duo {

namespace {

void Put(std::string& out, uint32_t value, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        out.push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
}

}

std::string WaveBytes(const Sound& sound)
{
    uint32_t data_bytes = static_cast<uint32_t>(sound.Samples.size() * 2);
    uint32_t rate = static_cast<uint32_t>(std::max(1, sound.Rate));
    std::string out = "RIFF";
    Put(out, 36 + data_bytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2); // PCM
    Put(out, 1, 2); // mono
    Put(out, rate, 4);
    Put(out, rate * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out += "data";
    Put(out, data_bytes, 4);
    for (float sample : sound.Samples) {
        long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        Put(out, static_cast<uint32_t>(static_cast<int16_t>(value)) & 0xFFFF, 2);
    }
    return out;
}

bool WriteWaveFile(const std::string& path, const Sound& sound)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    std::string bytes = WaveBytes(sound);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file.flush());
}

}
