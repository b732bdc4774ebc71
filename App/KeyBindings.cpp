/*
 * Pairs a key with a function that looks up the undo button afresh in the world it is given.
 */
#include "App/KeyBindings.h"

#include <vector>

#include "Platform/Button.h"
#include "Platform/SceneObject.h"
#include "Platform/World.h"

namespace duochess {

std::optional<duo::Vec2> UndoTapPoint(const duo::World& world)
{
    std::vector<duo::SceneObject*> found;
    world.FindAllByName("UndoButton", found);
    for (duo::SceneObject* object : found) {
        if (!object->IsShown())
            continue;
        if (auto* button = object->Get<duo::Button>(); button && !button->Enabled)
            continue;
        duo::Vec2 centre = object->LocalToWorld().Apply({0, 0});
        // The topmost target may be a child of the button, so its parents are climbed too; a panel
        // lying over the button never leads back to it.
        for (duo::SceneObject* hit = world.PressTargetAt(centre); hit; hit = hit->Parent())
            if (hit == object)
                return centre;
    }
    return std::nullopt;
}

std::vector<duo::desktop::KeyBinding> DesktopKeyBindings() { return {{U'z', true, UndoTapPoint}}; }

}
