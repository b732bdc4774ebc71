// A short message to the players on a card that faces the one it is for: why
// a save, a delete or a theme choice did not stick, or what was found when
// the saved data was opened. It stays until it is tapped, or for ShowSeconds.
#pragma once

#include <string>

#include "Platform/Component.h"
#include "Platform/Label.h"
#include "Platform/Math.h"
#include "Platform/PreferencesStore.h"
#include "Platform/Ref.h"
#include "Platform/Routine.h"
#include "Platform/SceneObject.h"

namespace duochess {

class Notice : public duo::Component {
public:
    DUO_COMPONENT(Notice)

    // Set in the scene: the card (hidden until there is something to say;
    // a tap on it puts it away), its text, and where it shows facing the
    // near player and, turned round, the far one.
    duo::Ref<duo::SceneObject> Card;
    duo::Ref<duo::Label> T_Text;
    duo::Vec3 NearPlace {};
    duo::Vec3 FarPlace {};
    float ShowSeconds = 8;

    void OnCreate() override;
    // Tells what the preferences store found when it was opened, once a run.
    void OnStart() override;
    // Tells what became of changes that waited for a busy file, once each.
    void OnFrame() override;

    // Shows `text` facing the player who pressed `pressed` (the near player
    // when it is none); a notice that shows already gives way to it.
    void Show(const std::string& text, const duo::SceneObject* pressed = nullptr);
    void Dismiss();
    bool IsShowing() const { return Card && Card->IsShownLocally(); }
    bool FacesFarPlayer() const { return m_far; }
    std::string ShownText() const { return T_Text ? T_Text->Text : ""; }

    // The scene's notice shows `text`; a scene without one logs it.
    static void Tell(const std::string& text, const duo::SceneObject* pressed = nullptr);
    // When `result` says a write was not stored, tells the player who pressed
    // `pressed` that `what_failed` ("The game was not saved") and why; true
    // when it was stored.
    static bool StoredOrTold(const duo::WriteResult& result, const std::string& what_failed,
        const duo::SceneObject* pressed);
    // What the store found when it was opened, in the game's words; empty
    // when there is nothing to tell.
    static std::string OpeningText(const duo::OpeningNews& news);
    // The same for changes that waited for a busy file.
    static std::string WaitingText(const duo::WaitingNews& news);

private:
    duo::Routine PutAwayLater(int showing);

    int m_shows = 0;
    bool m_far = false;
};

}
