/*
 * Shapes progress along the chosen curve; t outside 0..1 is cut off first, so each curve starts at
 * exactly 0 and ends at 1.
 */
#include "Ease.h"

namespace duo {

float Evaluate(Ease ease, float t)
{
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    float u = 1 - t;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - u * u;
    case Ease::OutQuint:
        return 1 - u * u * u * u * u;
    case Ease::SmoothStep:
        return t * t * (3 - 2 * t);
    }
    return t;
}

}
