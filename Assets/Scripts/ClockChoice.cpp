#include "Assets/Scripts/ClockChoice.h"

#include "Assets/Scripts/ClockState.h"
#include "Assets/Scripts/Notice.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Platform/Button.h"
#include "Platform/PreferencesStore.h"
#include "Platform/SceneObject.h"

namespace duochess {

void ClockChoice::OnCreate()
{
    if (auto* button = Get<duo::Button>())
        button->AddPressListener([this] { Choose(); });
}

int ClockChoice::StoredChoice()
{
    int stored = duo::Preferences::ReadInt(ClockKey, 0);
    return stored >= 0 && stored < static_cast<int>(TimeControls.size()) ? stored : 0;
}

void ClockChoice::Choose()
{
    Notice::StoredOrTold(duo::Preferences::WriteInt(ClockKey, Choice), "The clock was not kept", &Owner());
}

void ClockChoice::OnFrame()
{
    bool chosen = StoredChoice() == Choice;
    if (Face)
        Face->Color = chosen ? SelectedFace : IdleFace;
    if (Text)
        Text->Color = chosen ? SelectedText : IdleText;
}

}
