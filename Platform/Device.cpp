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

void Vibrate() { World::Current()->Vibrate(); }

ExportOutcome ExportFile(const ExportedFile& file) { return World::Current()->ExportFile(file); }

}
