// The phone's services beyond drawing, as the backend offers them and the
// world passes the game's requests on.
#pragma once

#include <string>

namespace duo {

// What a backend offers the game beyond drawing; a headless run has none.
class DeviceServices {
public:
    virtual ~DeviceServices() = default;
    virtual void Vibrate() { }
    // Says a line to the player through a screen reader, where there is one.
    virtual void Announce(const std::string&) { }
};

// The services the backend lent the world. Every request is counted, so
// headless tests see a vibration that no device felt.
class Device {
public:
    void Use(DeviceServices* services) { m_services = services; }
    void Vibrate();
    int Vibrations() const { return m_vibrations; }
    void Announce(const std::string& text);
    int Announcements() const { return m_announcements; }
    const std::string& LastAnnouncement() const { return m_lastAnnouncement; }

private:
    DeviceServices* m_services = nullptr;
    int m_vibrations = 0;
    int m_announcements = 0;
    std::string m_lastAnnouncement;
};

// Vibrates the phone, through the current world.
void Vibrate();
// Says a line through the screen reader, through the current world.
void Announce(const std::string& text);

}
