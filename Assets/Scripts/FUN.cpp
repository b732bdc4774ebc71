/*
 * Puts random pictures on the child squares of its owner when it is created. The kings go first
 * and their squares are recorded in TakenPositions, which the scatter over the remaining squares
 * then skips.
 */
#include "Assets/Scripts/FUN.h"

#include <algorithm>

#include "Platform/SceneObject.h"
#include "Platform/Image.h"
#include "Platform/Random.h"

namespace duochess {

int FUN::Draw(int min, int max) { return RandomRange ? RandomRange(min, max) : duo::RandomBetween(min, max); }

// The draw runs from 0 to 100 and X itself counts, so 15 passes for the sixteen values 0 to 15.
bool FUN::PercentageChance(int X) { return Draw(0, 101) <= X; }

void FUN::OnCreate()
{
    Board = &Owner();
    SetKings();
    for (int k = 0; k < Board->ChildCount(); ++k) {
        if (std::find(TakenPositions.begin(), TakenPositions.end(), k) != TakenPositions.end())
            continue;
        if (PercentageChance(15) && !S_Pieces.empty()) {
            int last = static_cast<int>(S_Pieces.size()) - 1;
            // The clamp keeps the index valid even if a RandomRange set from outside returns its
            // upper bound.
            Place(k, S_Pieces[static_cast<size_t>(std::clamp(Draw(0, last + 1), 0, last))]);
        }
    }
}

void FUN::SetKings()
{
    // Square 63 never gets a king.
    int white = Draw(0, 63);
    TakenPositions.push_back(white);
    Place(white, KingW);
    int black = Draw(0, 63);
    // RandomRange must be able to yield a second value, or this loop does not end.
    while (std::find(TakenPositions.begin(), TakenPositions.end(), black) != TakenPositions.end())
        black = Draw(0, 63);
    TakenPositions.push_back(black);
    Place(black, KingB);
}

void FUN::Place(int square, const duo::PictureRef& picture)
{
    duo::SceneObject* cell = Board ? Board->Child(square) : nullptr;
    duo::SceneObject* holder = cell ? cell->FindChild("Image") : nullptr;
    auto* image = holder ? holder->Get<duo::Image>() : nullptr;
    if (!image)
        return;
    image->Picture = picture;
    image->FitToPicture();
    // The fit has to come first, since the division works on the size it leaves.
    holder->Width /= 3;
    holder->Height /= 3;
    image->Color = {1, 1, 1, 1};
}

}
