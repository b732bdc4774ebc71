#include "TextEntry.h"

#include "World.h"

namespace duo {

bool TextEntry::IsFocused() const
{
    World* world = Owner().OwnerWorld();
    return world && world->FocusedEntry() == this;
}

void TextEntry::Focus()
{
    if (World* world = Owner().OwnerWorld())
        world->SetFocusedEntry(this);
}

void TextEntry::Unfocus()
{
    if (IsFocused())
        Owner().OwnerWorld()->SetFocusedEntry(nullptr);
}

}
