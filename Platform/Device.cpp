#include "Device.h"

#include "World.h"

namespace duo {

void Device::Vibrate()
{
    ++m_vibrations;
    if (m_services)
        m_services->Vibrate();
}

void Device::Announce(const std::string& text)
{
    ++m_announcements;
    m_lastAnnouncement = text;
    if (m_services)
        m_services->Announce(text);
}

void Vibrate() { World::Current()->Vibrate(); }

void Announce(const std::string& text) { World::Current()->Announce(text); }

}
