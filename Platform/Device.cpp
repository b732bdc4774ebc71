#include "Device.h"

#include "World.h"

namespace duo {

void Device::Vibrate()
{
    ++m_vibrations;
    if (m_services)
        m_services->Vibrate();
}

void Vibrate() { World::Current()->Vibrate(); }

}
