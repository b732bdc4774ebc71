#include "Device.h"

#include "World.h"

namespace duo {

void Device::Vibrate()
{
    ++m_vibrations;
    if (m_services)
        m_services->Vibrate();
}

ExportOutcome Device::ExportFile(const ExportedFile& file)
{
    ++m_exports;
    if (!m_services)
        return ExportOutcome::Failure("this device cannot keep files");
    return m_services->ExportFile(file);
}

void Device::Announce(const std::string& text)
{
    ++m_announcements;
    m_lastAnnouncement = text;
    if (m_services)
        m_services->Announce(text);
}

void Vibrate() { World::Current()->Vibrate(); }

ExportOutcome ExportFile(const ExportedFile& file) { return World::Current()->ExportFile(file); }

void Announce(const std::string& text) { World::Current()->Announce(text); }

}
