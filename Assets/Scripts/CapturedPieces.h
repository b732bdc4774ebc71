// The two trays of captured pieces: the white pieces Black has taken and the
// black pieces White has taken, one small icon each.
#pragma once

#include <vector>

#include "Platform/Component.h"
#include "Platform/SceneObject.h"
#include "Platform/Image.h"
#include "Platform/Ref.h"
#include "Platform/Picture.h"

namespace duochess {

class CapturedPieces : public duo::Component {
public:
    DUO_COMPONENT(CapturedPieces)

    duo::Ref<duo::Image> Temp;
    std::vector<duo::PictureRef> WhitePieces;
    std::vector<duo::PictureRef> BlackPieces;
    duo::Ref<duo::SceneObject> WPholder;
    duo::Ref<duo::SceneObject> BPholder;

    // `Type` is the captured piece's type, `Color` the capturing side's.
    void AddPieceToHolder(int Type, int Color);
    // `Color` is the colour of the piece that is given back.
    void RemovePieceFromHolder(int Color);

private:
    static void Arrange(duo::SceneObject& holder);
};

}
