// Device services that write every exported file to one path chosen by
// whoever runs the game, as the headless runner's `export FILE` does. The
// name the game made for the file is not used; vibrations go on to the
// services that were there before.
#pragma once

#include <string>

#include "Device.h"

namespace duo {

class FileExport : public DeviceServices {
public:
    FileExport(std::string path, DeviceServices* others)
        : m_path(std::move(path))
        , m_others(others)
    {
    }

    void Vibrate() override
    {
        if (m_others)
            m_others->Vibrate();
    }
    void VibrateBriefly() override
    {
        if (m_others)
            m_others->VibrateBriefly();
    }
    void PlaySound(const Sound& sound) override
    {
        if (m_others)
            m_others->PlaySound(sound);
    }
    void Announce(const std::string& text) override
    {
        if (m_others)
            m_others->Announce(text);
    }
    ExportOutcome ExportFile(const ExportedFile& file) override;

private:
    std::string m_path;
    DeviceServices* m_others;
};

}
