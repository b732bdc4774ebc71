/*
 * The first vibration looks for a device and the result is kept, even if it is none. A failed
 * rumble drops the device for good, as m_looked stays set.
 */
#include "Platform/Desktop/Haptics.h"

#include <SDL.h>

namespace duo::desktop {

Haptics::~Haptics()
{
    // The device must be closed before its subsystem is shut down.
    if (m_device)
        SDL_HapticClose(m_device);
    if (m_started)
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void Haptics::VibrateFor(float strength, unsigned milliseconds)
{
    if (!m_looked) {
        m_looked = true;
        m_started = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
        for (int i = 0; m_started && i < SDL_NumHaptics() && !m_device; ++i) {
            SDL_Haptic* device = SDL_HapticOpen(i);
            if (!device)
                continue;
            // Devices that cannot rumble are closed at once.
            if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0)
                m_device = device;
            else
                SDL_HapticClose(device);
        }
    }
    if (m_device && SDL_HapticRumblePlay(m_device, strength, milliseconds) != 0) {
        // A device that was unplugged stops here, once.
        SDL_HapticClose(m_device);
        m_device = nullptr;
    }
}

}
