// Every marker of the board stands out from both square colours of every
// theme: a line of it keeps a contrast of at least 3:1 (as the web's
// accessibility guidelines measure it) with the square it lies on. The
// markers are drawn as the game draws them, over each square colour of the
// theme table.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Assets/Scenes/Themes.h"
#include "Assets/Scripts/DestinationMarker.h"
#include "ChessGame.h"
#include "Platform/FigureRaster.h"
#include "Platform/Image.h"

namespace {

float Linear(float channel)
{
    return channel <= 0.03928f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

float Luminance(float r, float g, float b) { return 0.2126f * Linear(r) + 0.7152f * Linear(g) + 0.0722f * Linear(b); }

float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

struct Marker {
    std::string Name;
    duo::PictureRef Picture;
    duo::Color Tint;
    int Width;
    int Height;
};

// How many of the marker's pixels, drawn over `square` one canvas unit a
// pixel, stand 3:1 from it.
int PixelsThatStandOut(const Marker& marker, duo::Color square, int& inked)
{
    std::vector<uint8_t> pixels;
    EXPECT_TRUE(duo::RasterFigure(*marker.Picture, marker.Tint, marker.Width, marker.Height, 0, false, pixels))
        << marker.Name;
    float square_luminance = Luminance(square.r, square.g, square.b);
    int standing = 0;
    inked = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        float a = pixels[i + 3] / 255.0f;
        if (a < 0.02f)
            continue;
        ++inked;
        // Blended as the renderers blend, channel by channel.
        auto over = [&](uint8_t ink, float under) { return ink / 255.0f * a + under * (1 - a); };
        float l = Luminance(over(pixels[i], square.r), over(pixels[i + 1], square.g), over(pixels[i + 2], square.b));
        standing += Contrast(l, square_luminance) >= 3.0f;
    }
    return standing;
}

void BoardMarkers(chesstest::ChessGame& game, std::vector<Marker>& markers)
{
    auto add = [&](const std::string& name, const duo::PictureRef& picture, duo::Color tint, float w, float h) {
        markers.push_back({name, picture, tint, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))});
    };
    for (const char* name : {"SelectedBkgr", "LastMove1", "LastMove2", "Checked0", "Checked1"}) {
        // The check markers are hidden while no king is in check.
        std::vector<duo::SceneObject*> found;
        game.world.FindAllByName(name, found, true);
        ASSERT_EQ(found.size(), 1u) << name;
        auto* image = found[0]->Get<duo::Image>();
        EXPECT_TRUE(image && image->Picture && image->Picture->Drawing) << name << " is drawn as a figure";
        if (image && image->Picture)
            add(name, image->Picture, image->Color, found[0]->Width, found[0]->Height);
    }
    duo::SceneObject* icon = game.board().SelectedIcon.Get();
    auto* destination = icon ? icon->Get<duochess::DestinationMarker>() : nullptr;
    EXPECT_TRUE(destination);
    if (destination) {
        duo::Color tint = icon->Get<duo::Image>()->Color;
        add("destination dot", destination->DotPicture, tint, destination->DotSize, destination->DotSize);
        add("capture ring", destination->RingPicture, tint, destination->RingSize, destination->RingSize);
    }
}

}

TEST(MarkerContrast, EveryMarkerStandsOutFromBothSquaresOfEveryTheme)
{
    chesstest::ChessGame game;
    std::vector<Marker> markers;
    BoardMarkers(game, markers);
    ASSERT_EQ(markers.size(), 7u);
    for (const Marker& marker : markers) {
        for (const duochess::Theme& theme : duochess::Themes()) {
            for (duo::Color square : {theme.Colors.Sq1, theme.Colors.Sq2}) {
                int inked = 0;
                int standing = PixelsThatStandOut(marker, square, inked);
                ASSERT_GT(inked, 100) << marker.Name;
                // At least as much as a line three units wide right across
                // the marker: a line or a rim, not a stray pixel.
                EXPECT_GE(standing, 3 * marker.Width) << marker.Name << " on " << theme.Name << " (" << square.r * 255
                                                      << ", " << square.g * 255 << ", " << square.b * 255 << ")";
            }
        }
    }
}
