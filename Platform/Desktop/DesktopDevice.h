// What the desktop offers the game beyond its window: vibration through SDL's
// haptic devices, sounds through its audio, and exported files written into the player's documents
// folder (or a folder the player chose) with their text on the clipboard.
#pragma once

#include <string>

#include "Platform/Desktop/Haptics.h"
#include "Platform/Desktop/SoundOutput.h"
#include "Platform/Device.h"

namespace duo::desktop {

class DesktopDevice : public DeviceServices {
public:
    // `folder` is where exported files go; empty for the documents folder.
    explicit DesktopDevice(std::string folder = {})
        : m_folder(std::move(folder))
    {
    }

    void Vibrate() override { m_haptics.Vibrate(); }
    void VibrateBriefly() override { m_haptics.VibrateBriefly(); }
    void PlaySound(const Sound& sound) override { m_sound.Play(sound); }
    ExportOutcome ExportFile(const ExportedFile& file) override;

    // The player's documents folder: $XDG_DOCUMENTS_DIR, else the one named
    // in the desktop's user-dirs.dirs (as xdg-user-dir reads it), else
    // ~/Documents. Empty when there is no home folder to start from.
    static std::string DocumentsFolder();
    // The documents folder a user-dirs.dirs text names, with $HOME replaced
    // by `home`; empty when it names none.
    static std::string DocumentsFolderIn(const std::string& user_dirs, const std::string& home);

private:
    Haptics m_haptics;
    SoundOutput m_sound;
    std::string m_folder;
};

}
