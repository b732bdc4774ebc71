/*
 * On creation the marker looks at its parent square once, picks the ring or the dot by whether a
 * piece stands there, and sizes its owner to match.
 */
#include "Assets/Scripts/DestinationMarker.h"

#include "Assets/Scripts/Square.h"
#include "Platform/SceneObject.h"
#include "Platform/Image.h"

namespace duochess {

void DestinationMarker::OnCreate()
{
    duo::SceneObject* parent = Owner().Parent();
    Square* square = parent ? parent->Get<Square>() : nullptr;
    m_takes = square && square->piece;
    float size = m_takes ? RingSize : DotSize;
    Owner().SetSize(size, size);
    if (auto* image = Get<duo::Image>())
        image->Picture = m_takes ? RingPicture : DotPicture;
}

}
