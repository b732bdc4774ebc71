#include "Assets/Scripts/CapturedPieces.h"

#include "Assets/Scripts/TrayLayout.h"
#include "Platform/World.h"

namespace duochess {

void CapturedPieces::AddPieceToHolder(int Type, int Color)
{
    bool taken_by_black = Color == 1;
    duo::GameObject* holder = taken_by_black ? WPholder.Get() : BPholder.Get();
    const auto& pictures = taken_by_black ? WhitePieces : BlackPieces;
    if (!Temp || !holder || Type < 1 || Type > static_cast<int>(pictures.size()))
        return;
    duo::GameObject& icon = duo::Instantiate(Temp->gameObject(), holder);
    if (auto* image = icon.GetComponent<duo::Image>()) {
        image->sprite = pictures[static_cast<size_t>(Type - 1)];
        image->SetNativeSize();
    }
    icon.Width /= 2.5f;
    icon.Height /= 2.5f;
    if (taken_by_black)
        icon.SetAsFirstSibling();
    else
        icon.SetAsLastSibling();
    Arrange(*holder);
}

void CapturedPieces::RemovePieceFromHolder(int Color)
{
    duo::GameObject* holder = Color == 1 ? BPholder.Get() : WPholder.Get();
    if (!holder || holder->ChildCount() == 0)
        return;
    duo::Destroy(holder->Child(Color == 1 ? holder->ChildCount() - 1 : 0));
    Arrange(*holder);
}

void CapturedPieces::Arrange(duo::GameObject& holder)
{
    if (auto* layout = holder.GetComponent<TrayLayout>())
        layout->Arrange();
}

}
