/*
 * Counts each request first and then passes it to the lent services, if there are any, so the
 * counters move in a headless run too. Sounds are registered as makers and built on first use,
 * then kept under their name. The free functions at the end forward to the current world, which
 * must exist when they are called.
 */
#include "Device.h"

#include "Log.h"
#include "World.h"

namespace duo {

void Device::Vibrate()
{
    ++m_vibrations;
    if (m_services)
        m_services->Vibrate();
}

void Device::VibrateBriefly()
{
    ++m_briefVibrations;
    if (m_services)
        m_services->VibrateBriefly();
}

// Adding a name again replaces its maker and drops the sound already made.
void Device::AddSound(const std::string& name, std::function<Sound()> make)
{
    SoundEntry& entry = m_sounds[name];
    entry.Make = std::move(make);
    entry.Made = false;
    entry.Result = {};
}

const Sound* Device::MadeSound(const std::string& name)
{
    auto found = m_sounds.find(name);
    if (found == m_sounds.end())
        return nullptr;
    SoundEntry& entry = found->second;
    if (!entry.Made) {
        entry.Result = entry.Make ? entry.Make() : Sound {};
        // The registered name overrides whatever the maker set, since SoundOutput keeps its
        // resampled copies by this name.
        entry.Result.Name = name;
        entry.Made = true;
    }
    return &entry.Result;
}

void Device::PlaySound(const std::string& name)
{
    // Counted and remembered before the lookup, so an unknown name shows up in both as well.
    ++m_soundsPlayed;
    m_lastSound = name;
    if (!m_sounds.contains(name)) {
        Log::Error("The game has no sound named \"" + name + "\".");
        return;
    }
    // A run without a device makes no sound, so it never makes one.
    if (m_services)
        m_services->PlaySound(*MadeSound(name));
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

void VibrateBriefly() { World::Current()->VibrateBriefly(); }

void PlaySound(const std::string& name) { World::Current()->PlaySound(name); }

ExportOutcome ExportFile(const ExportedFile& file) { return World::Current()->ExportFile(file); }

void Announce(const std::string& text) { World::Current()->Announce(text); }

}
