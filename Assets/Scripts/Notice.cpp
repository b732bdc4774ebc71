#include "Assets/Scripts/Notice.h"

#include <cmath>

#include "Platform/Button.h"
#include "Platform/Log.h"
#include "Platform/SceneTree.h"

namespace duochess {

void Notice::OnCreate()
{
    if (auto* button = Card ? Card->Get<duo::Button>() : nullptr)
        button->AddPressListener([this] { Dismiss(); });
}

void Notice::OnStart()
{
    std::string text = OpeningText(duo::Preferences::Store().TakeOpeningNews());
    if (!text.empty())
        Show(text);
}

void Notice::OnFrame()
{
    std::string text = WaitingText(duo::Preferences::Store().TakeWaitingNews());
    if (!text.empty())
        Show(text);
}

void Notice::Show(const std::string& text, const duo::SceneObject* pressed)
{
    if (!Card)
        return;
    // Whoever pressed a control turned round for the far player is that player.
    m_far = pressed && std::cos(pressed->LocalToWorld().RotationDegrees() * 3.14159265f / 180.0f) < 0;
    Card->LocalPosition = m_far ? FarPlace : NearPlace;
    Card->RotationZ = m_far ? 180.0f : 0.0f;
    Owner().MakeLastChild();
    Card->SetShown(true);
    if (T_Text)
        T_Text->Text = text;
    StartRoutine(PutAwayLater(++m_shows));
}

void Notice::Dismiss()
{
    ++m_shows;
    if (Card)
        Card->SetShown(false);
}

duo::Routine Notice::PutAwayLater(int showing)
{
    co_await duo::WaitRealSeconds(ShowSeconds);
    if (showing == m_shows)
        Dismiss();
}

void Notice::Tell(const std::string& text, const duo::SceneObject* pressed)
{
    duo::Log::Info("Notice: " + text);
    if (auto* notice = duo::FindInScene<Notice>())
        notice->Show(text, pressed);
}

bool Notice::StoredOrTold(const duo::WriteResult& result, const std::string& what_failed, const duo::SceneObject* pressed)
{
    if (result)
        return true;
    Tell(what_failed + ": " + result.Reason + ".", pressed);
    return false;
}

std::string Notice::OpeningText(const duo::OpeningNews& news)
{
    using Finding = duo::OpeningNews::Finding;
    switch (news.What) {
    case Finding::Clean:
        break;
    case Finding::SomeUnreadable:
        return "Some saved data could not be read and is left out; everything else is kept.";
    case Finding::AllUnreadable:
        return "The saved data could not be read, so the game starts afresh; the old file is kept.";
    case Finding::Refused:
        return "Nothing can be saved: " + news.Reason + ".";
    }
    return "";
}

std::string Notice::WaitingText(const duo::WaitingNews& news)
{
    using Finding = duo::WaitingNews::Finding;
    switch (news.What) {
    case Finding::None:
        break;
    case Finding::StillBusy:
        return "Another copy of the game is using the saved data: the changes are kept and saved as soon as it is free.";
    case Finding::NotStored:
        return "The changes that waited were not saved: " + news.Reason + ".";
    }
    return "";
}

}
