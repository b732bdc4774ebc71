// The phone's services beyond drawing, as the backend offers them and the
// world passes the game's requests on.
#pragma once

#include <string>

namespace duo {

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
    ExportOutcome ExportFile(const ExportedFile& file);
    int Exports() const { return m_exports; }
    void Announce(const std::string& text);
    int Announcements() const { return m_announcements; }
    const std::string& LastAnnouncement() const { return m_lastAnnouncement; }

private:
    DeviceServices* m_services = nullptr;
    int m_vibrations = 0;
    int m_exports = 0;
    int m_announcements = 0;
    std::string m_lastAnnouncement;
};

// Vibrates the phone, through the current world.
void Vibrate();
// Hands a file to the player, through the current world.
ExportOutcome ExportFile(const ExportedFile& file);
// Says a line through the screen reader, through the current world.
void Announce(const std::string& text);

}
