// The menu's decorative board: a white and a black king on two different
// squares and other pieces scattered at random, new each time the menu opens.
#pragma once

#include <functional>
#include <vector>

#include "Platform/Component.h"
#include "Platform/Picture.h"

namespace duochess {

class FUN : public duo::Component {
public:
    DUO_COMPONENT(FUN)

    duo::Ref<duo::SceneObject> Board;
    std::vector<duo::PictureRef> S_Pieces;
    duo::PictureRef KingW;
    duo::PictureRef KingB;
    // Where the draws come from: a uniform integer from the half-open range
    // [min, max). The platform's random numbers unless a test sets others.
    std::function<int(int, int)> RandomRange;

    void OnCreate() override;
    void SetKings();
    bool PercentageChance(int X);

    const std::vector<int>& Kings() const { return TakenPositions; }

private:
    void Place(int square, const duo::PictureRef& picture);
    int Draw(int min, int max);

    std::vector<int> TakenPositions;
};

}
