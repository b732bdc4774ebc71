/*
 * Resizes the owner to its picture's native size, if it has one.
 */
#include "Image.h"

namespace duo {

void Image::FitToPicture()
{
    if (Picture)
        Owner().SetSize(Picture->NativeWidth, Picture->NativeHeight);
}

}
