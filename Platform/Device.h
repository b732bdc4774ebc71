// The phone's services beyond drawing, as the backend offers them and the
// world passes the game's requests on.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace duo {

// A short sound the game made itself: mono samples from -1 to 1.
struct Sound {
    std::string Name;
    int Rate = 44100;
    std::vector<float> Samples;

    double Seconds() const { return Rate > 0 ? static_cast<double>(Samples.size()) / Rate : 0; }
};

// A text the game hands the player as a file of its own, such as a game's
// moves: the backend saves it, shares it or downloads it, as its device does.
struct ExportedFile {
    // A plain file name the game made, with no folder in it.
    std::string FileName;
    std::string MediaType = "text/plain";
    // What a share sheet shows above the file.
    std::string Title;
    std::string Text;
};

// What became of an exported file, for the game to tell the player.
struct ExportOutcome {
    enum class Kind {
        Failed,
        Saved,       // written to Path
        Shared,      // handed to the system's share sheet
        Downloaded,  // handed to the browser as a download
    };
    Kind Result = Kind::Failed;
    std::string Path;
    // The text is on the clipboard too.
    bool Copied = false;
    // Why it failed, in a few words.
    std::string Problem;

    bool Done() const { return Result != Kind::Failed; }
    static ExportOutcome Failure(std::string problem)
    {
        ExportOutcome outcome;
        outcome.Problem = std::move(problem);
        return outcome;
    }
};

// What a backend offers the game beyond drawing; a headless run has none.
class DeviceServices {
public:
    virtual ~DeviceServices() = default;
    virtual void Vibrate() { }
    // A vibration much shorter than Vibrate's, felt as a tap: the touch
    // feedback of a move.
    virtual void VibrateBriefly() { }
    // Starts playing a sound at once, over any that still play, and returns
    // without waiting for it.
    virtual void PlaySound(const Sound&) { }
    virtual ExportOutcome ExportFile(const ExportedFile&)
    {
        return ExportOutcome::Failure("this device cannot keep files");
    }
    // Says a line to the player through a screen reader, where there is one.
    virtual void Announce(const std::string&) { }
};

// The services the backend lent the world. Every request is counted, so
// headless tests see a vibration that no device felt.
class Device {
public:
    void Use(DeviceServices* services) { m_services = services; }
    DeviceServices* InUse() const { return m_services; }
    void Vibrate();
    int Vibrations() const { return m_vibrations; }
    void VibrateBriefly();
    int BriefVibrations() const { return m_briefVibrations; }

    // The sounds the game can ask for, each made the first time it is asked
    // for (or when MadeSound asks), so a run that plays none makes none.
    void AddSound(const std::string& name, std::function<Sound()> make);
    // The sound under `name`, made now if it has not been; none for a name
    // the game never added.
    const Sound* MadeSound(const std::string& name);
    // Plays the sound under `name` on the device. A name the game never added
    // is logged and played as silence.
    void PlaySound(const std::string& name);
    int SoundsPlayed() const { return m_soundsPlayed; }
    // The last sound asked for, or "" before the first.
    const std::string& LastSound() const { return m_lastSound; }
    ExportOutcome ExportFile(const ExportedFile& file);
    int Exports() const { return m_exports; }
    void Announce(const std::string& text);
    int Announcements() const { return m_announcements; }
    const std::string& LastAnnouncement() const { return m_lastAnnouncement; }

private:
    DeviceServices* m_services = nullptr;
    int m_vibrations = 0;
    int m_briefVibrations = 0;
    struct SoundEntry {
        std::function<Sound()> Make;
        bool Made = false;
        Sound Result;
    };
    std::map<std::string, SoundEntry> m_sounds;
    int m_soundsPlayed = 0;
    std::string m_lastSound;
    int m_exports = 0;
    int m_announcements = 0;
    std::string m_lastAnnouncement;
};

// Vibrates the phone, through the current world.
void Vibrate();
// A tap of the phone's vibration, through the current world.
void VibrateBriefly();
// Plays one of the game's sounds, through the current world.
void PlaySound(const std::string& name);
// Hands a file to the player, through the current world.
ExportOutcome ExportFile(const ExportedFile& file);
// Says a line through the screen reader, through the current world.
void Announce(const std::string& text);

}
