// The look shared by both scenes: one dark, calm background, one accent
// colour, one typeface (DejaVu Sans), and the piece pictures.
#pragma once

#include <vector>

#include "Platform/Math.h"
#include "Platform/Picture.h"

namespace duochess::style {

inline constexpr duo::Color Background {0.086f, 0.098f, 0.122f, 1};   // #16191f
inline constexpr duo::Color Surface {0.145f, 0.161f, 0.196f, 1};      // panels and bands
inline constexpr duo::Color SurfaceRaised {0.196f, 0.216f, 0.259f, 1};
inline constexpr duo::Color SelectedChoice {0.36f, 0.30f, 0.20f, 1};  // a raised surface warmed by the accent
inline constexpr duo::Color Accent {0.957f, 0.694f, 0.263f, 1};       // warm amber
inline constexpr duo::Color AccentText {0.10f, 0.09f, 0.07f, 1};
inline constexpr duo::Color TextPrimary {0.94f, 0.94f, 0.92f, 1};
inline constexpr duo::Color TextMuted {0.62f, 0.65f, 0.70f, 1};
inline constexpr duo::Color TextDisabled {0.62f, 0.65f, 0.70f, 0.45f};  // on a button that does nothing now
inline constexpr duo::Color Danger {0.86f, 0.30f, 0.27f, 1};
inline constexpr duo::Color Dim {0, 0, 0, 0.6f};

// The board's markers are drawn in two inks, a dark one and a light one,
// side by side: whatever the theme, one of them stands out from the square
// (at least 3:1), the dark on light squares and the light on dark ones.
// Their fills say what they mean: the accent for the selected piece, a pale
// gold for the last move, red for a king in check, where the dark ink is a
// deep red and the light one a white rim.
inline constexpr duo::Color MarkerDark {0.05f, 0.06f, 0.07f, 0.7f};
inline constexpr duo::Color MarkerLight {1, 1, 1, 0.9f};
inline constexpr duo::Color SelectedFill {0.957f, 0.694f, 0.263f, 0.45f};
inline constexpr duo::Color LastMoveFill {1.0f, 0.86f, 0.36f, 0.24f};
inline constexpr duo::Color CheckGlow {0.93f, 0.16f, 0.12f, 0.30f};
inline constexpr duo::Color CheckRing {0.55f, 0.03f, 0.03f, 1};
inline constexpr duo::Color CheckRim {1, 1, 1, 1};

// The pieces' colours: solid bodies in the side's colour under one dark
// outline; Black's inner lines are light so they show on its dark body.
inline constexpr duo::Color WhitePieceBody {0.97f, 0.96f, 0.92f, 1};
inline constexpr duo::Color BlackPieceBody {0.16f, 0.16f, 0.18f, 1};
inline constexpr duo::Color PieceEdge {0.07f, 0.07f, 0.08f, 1};
inline constexpr duo::Color BlackPieceLines {0.86f, 0.86f, 0.83f, 1};

// The twelve piece pictures in template order: white pawn, knight, bishop,
// rook, queen, king, then the black ones, each the figure of the game's own
// piece set in its side's colours.
const std::vector<duo::PictureRef>& PiecePictures();
// Rounded rectangles and circles, drawn sharp at any size.
duo::PictureRef RoundedRect(float width, float height, float radius);
duo::PictureRef Circle(float diameter);
duo::PictureRef Ring(float diameter, float line_width);

}
