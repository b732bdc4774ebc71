// The game's sounds, made by its own code when first asked for: a wooden tap
// for a move, a heavier double knock for a capture, two taps for a castle, a
// bright two-note chime for a check, a rising run for a promotion, a calm
// falling chord for the end of a game, and two short beeps when a clock runs
// low. Each is under a second, mono, and peaks well below full scale.
#pragma once

#include <string>
#include <vector>

#include "Platform/Device.h"

namespace duochess {

namespace sounds {
inline constexpr const char* Move = "move";
inline constexpr const char* Capture = "capture";
inline constexpr const char* Castle = "castle";
inline constexpr const char* Check = "check";
inline constexpr const char* Promotion = "promotion";
inline constexpr const char* End = "end";
inline constexpr const char* LowTime = "lowtime";
}

// Every sound's name, in the order above.
const std::vector<std::string>& GameSoundNames();
// The sound under `name`; silence of no length for a name that is none of them.
duo::Sound MakeGameSound(const std::string& name);
// Lends the device every sound, to be made when first played.
void AddGameSounds(duo::Device& device);

// Whether the players want sounds and the touch feedback of moves (the
// settings panel's switch; on unless turned off).
bool SoundIsOn();
// Plays the sound under `name` when the switch is on.
void Cue(const char* name);

}
