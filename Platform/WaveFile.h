// A sound as a WAV file: mono, 16-bit PCM, at the sound's own rate.
#pragma once

#include <string>

#include "Device.h"

namespace duo {

// The whole file's bytes. Samples beyond -1..1 are held at full scale.
std::string WaveBytes(const Sound& sound);
// Writes the file at `path`, replacing it; false when it could not be written.
bool WriteWaveFile(const std::string& path, const Sound& sound);

}
