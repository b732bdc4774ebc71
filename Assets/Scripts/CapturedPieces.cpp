#include "Assets/Scripts/CapturedPieces.h"

#include "Assets/Scripts/TrayLayout.h"
#include "Platform/World.h"

namespace duochess {

void CapturedPieces::AddPieceToHolder(int Type, int Color)
{
    bool taken_by_black = Color == 1;
    duo::SceneObject* holder = taken_by_black ? WPholder.Get() : BPholder.Get();
    const auto& pictures = taken_by_black ? WhitePieces : BlackPieces;
    if (!Temp || !holder || Type < 1 || Type > static_cast<int>(pictures.size()))
        return;
    duo::SceneObject& icon = duo::CloneTemplate(Temp->Owner(), holder);
    if (auto* image = icon.Get<duo::Image>()) {
        image->Picture = pictures[static_cast<size_t>(Type - 1)];
        image->FitToPicture();
    }
    icon.Width /= 2.5f;
    icon.Height /= 2.5f;
    if (taken_by_black)
        icon.MakeFirstChild();
    else
        icon.MakeLastChild();
    Arrange(*holder);
}

void CapturedPieces::RemovePieceFromHolder(int Color)
{
    duo::SceneObject* holder = Color == 1 ? BPholder.Get() : WPholder.Get();
    if (!holder || holder->ChildCount() == 0)
        return;
    duo::Destroy(holder->Child(Color == 1 ? holder->ChildCount() - 1 : 0));
    Arrange(*holder);
}

void CapturedPieces::Arrange(duo::SceneObject& holder)
{
    if (auto* layout = holder.Get<TrayLayout>())
        layout->Arrange();
}

}
