#include "Image.h"

namespace duo {

void Image::SetNativeSize()
{
    if (sprite)
        gameObject().SetSize(sprite->NativeWidth, sprite->NativeHeight);
}

}
