// Vibration through SDL's haptic devices: a short rumble on the first device
// that can rumble, found when the game first asks; without one, nothing.
#pragma once

struct _SDL_Haptic;

namespace duo::desktop {

class Haptics {
public:
    Haptics() = default;
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    void Vibrate() { VibrateFor(0.6f, 200); }
    void VibrateBriefly() { VibrateFor(0.4f, 30); }
    bool HasDevice() const { return m_device != nullptr; }

private:
    void VibrateFor(float strength, unsigned milliseconds);

    bool m_looked = false;
    bool m_started = false;
    _SDL_Haptic* m_device = nullptr;
};

}
