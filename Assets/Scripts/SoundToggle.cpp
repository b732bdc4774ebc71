/*
 * Flips the stored sound setting on a press, while OnFrame asks for the current setting each frame
 * and draws the switch, its word and its spoken name from it.
 */
#include "Assets/Scripts/SoundToggle.h"

#include "Assets/Scripts/GameSounds.h"
#include "Assets/Scripts/Notice.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Platform/Button.h"
#include "Platform/PreferencesStore.h"

namespace duochess {

void SoundToggle::OnCreate()
{
    if (auto* button = Get<duo::Button>())
        button->AddPressListener([this] { Toggle(); });
}

void SoundToggle::Toggle()
{
    bool on = !SoundIsOn();
    // When the write fails the method ends here, so the confirming sound is not played for a
    // setting that was not kept.
    if (!Notice::StoredOrTold(duo::Preferences::WriteInt(SoundKey, on ? 1 : 0), "The sound setting was not kept",
            &Owner()))
        return;
    // Turned on, it says so in its own voice.
    if (on)
        Cue(sounds::Move);
}

void SoundToggle::OnFrame()
{
    bool on = SoundIsOn();
    if (Track)
        Track->Color = on ? OnTrack : OffTrack;
    if (Knob)
        Knob->LocalPosition = on ? KnobOn : KnobOff;
    if (T_State) {
        const char* word = on ? "On" : "Off";
        // Compared first, so the label is not assigned the same text every frame.
        if (T_State->Text != word)
            T_State->Text = word;
    }
    if (auto* button = Get<duo::Button>()) {
        const char* spoken = on ? "Sound and vibration: on" : "Sound and vibration: off";
        if (button->SpokenName != spoken)
            button->SpokenName = spoken;
    }
}

}
