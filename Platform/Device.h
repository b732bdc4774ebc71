// The phone's services beyond drawing, as the backend offers them and the
// world passes the game's requests on.
#pragma once

namespace duo {

// What a backend offers the game beyond drawing; a headless run has none.
class DeviceServices {
public:
    virtual ~DeviceServices() = default;
    virtual void Vibrate() { }
};

// The services the backend lent the world. Every request is counted, so
// headless tests see a vibration that no device felt.
class Device {
public:
    void Use(DeviceServices* services) { m_services = services; }
    void Vibrate();
    int Vibrations() const { return m_vibrations; }

private:
    DeviceServices* m_services = nullptr;
    int m_vibrations = 0;
};

// Vibrates the phone, through the current world.
void Vibrate();

}
