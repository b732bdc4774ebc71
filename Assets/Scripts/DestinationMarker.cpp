#include "Assets/Scripts/DestinationMarker.h"

#include "Assets/Scripts/Square.h"

namespace duochess {

void DestinationMarker::Awake()
{
    duo::GameObject* parent = gameObject().Parent();
    Square* square = parent ? parent->GetComponent<Square>() : nullptr;
    bool takes = square && square->piece;
    if (Dot)
        Dot->SetActive(!takes);
    if (Ring)
        Ring->SetActive(takes);
}

}
