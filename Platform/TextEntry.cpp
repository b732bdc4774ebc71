/*
 * Keeps no focus flag of its own: the world's input holds the focused entry, and these methods
 * read or set it.
 */
#include "TextEntry.h"

#include "World.h"

namespace duo {

bool TextEntry::IsFocused() const
{
    World* world = Owner().OwnerWorld();
    return world && world->Input().FocusedEntry() == this;
}

void TextEntry::Focus()
{
    if (World* world = Owner().OwnerWorld())
        world->Input().SetFocusedEntry(this);
}

void TextEntry::Unfocus()
{
    // Keeps an entry without the focus from clearing another's.
    if (IsFocused())
        Owner().OwnerWorld()->Input().SetFocusedEntry(nullptr);
}

}
