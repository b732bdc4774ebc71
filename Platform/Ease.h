// Easing curves: each maps progress 0..1 to eased progress 0..1.
#pragma once

namespace duo {

enum class Ease { Linear, InQuad, OutQuad, OutQuint, SmoothStep };

// Ease::InQuad starts slowly and ends fast; OutQuad starts fast and ends
// softly; OutQuint is the strong ease-out, a fast start with a long soft end.
float Evaluate(Ease ease, float t);

}
