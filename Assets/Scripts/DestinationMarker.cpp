#include "Assets/Scripts/DestinationMarker.h"

#include "Assets/Scripts/Square.h"
#include "Platform/GameObject.h"
#include "Platform/Image.h"

namespace duochess {

void DestinationMarker::Awake()
{
    duo::GameObject* parent = gameObject().Parent();
    Square* square = parent ? parent->GetComponent<Square>() : nullptr;
    m_takes = square && square->piece;
    float size = m_takes ? RingSize : DotSize;
    gameObject().SetSize(size, size);
    if (auto* image = GetComponent<duo::Image>())
        image->sprite = m_takes ? RingPicture : DotPicture;
}

}
