#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/FigureRaster.h"

using namespace duo;

namespace {

constexpr Color Red {1, 0, 0, 1};
constexpr Color Green {0, 1, 0, 1};
constexpr Color Blue {0, 0, 1, 1};

Picture PictureOf(Figure figure)
{
    Picture picture;
    picture.Shape = PictureShape::Figure;
    picture.Drawing = std::make_shared<const Figure>(std::move(figure));
    picture.BodyColor = Red;
    picture.EdgeColor = Green;
    picture.DetailColor = Blue;
    return picture;
}

Figure Filled(std::vector<FigurePath> paths, float width = 100, float height = 100)
{
    Figure figure;
    figure.Width = width;
    figure.Height = height;
    figure.Fill(FigureInk::Body, std::move(paths));
    return figure;
}

struct Pixels {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgba;
    float Alpha(int x, int y) const { return Rgba[(static_cast<size_t>(y) * Width + x) * 4 + 3] / 255.0f; }
    const uint8_t* At(int x, int y) const { return &Rgba[(static_cast<size_t>(y) * Width + x) * 4]; }
    float Ink() const
    {
        float sum = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                sum += Alpha(x, y);
        return sum;
    }
};

Pixels Draw(const Picture& picture, int width, int height, int pad = 0, bool silhouette = false, Color tint = {1, 1, 1, 1})
{
    Pixels out {width, height, {}};
    EXPECT_TRUE(RasterFigure(picture, tint, width, height, pad, silhouette, out.Rgba));
    return out;
}

// A box drawn clockwise or, with `reversed`, the other way round.
FigurePath Box(float left, float top, float right, float bottom, bool reversed = false)
{
    if (reversed)
        return FigurePath::Polygon({{left, top}, {left, bottom}, {right, bottom}, {right, top}});
    return FigurePath::Polygon({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
}

}

TEST(FigureRaster, FilledShapesCoverExactlyTheirArea)
{
    struct Case {
        const char* What;
        std::vector<FigurePath> Paths;
        float Area; // in pixels, the figure drawn one unit a pixel
    };
    const Case cases[] = {
        {"a box on whole pixels", {Box(10, 10, 30, 20)}, 200},
        {"a box on fractions of pixels", {Box(10.25f, 10.5f, 30.75f, 20)}, 20.5f * 9.5f},
        {"a triangle", {FigurePath::Polygon({{10, 10}, {90, 10}, {10, 70}})}, 80 * 60 / 2.0f},
        {"a circle", {FigurePath::Circle({50, 50}, 30)}, 3.14159265f * 30 * 30},
        {"two boxes one over the other, the same way round", {Box(10, 10, 50, 50), Box(30, 30, 70, 70)}, 1600 + 1600 - 400},
        {"a box with a hole the other way round", {Box(10, 10, 90, 90), Box(30, 30, 70, 70, true)}, 6400 - 1600},
        {"a box reaching past the picture", {Box(-20, 40, 120, 60)}, 100 * 20},
    };
    for (const Case& c : cases) {
        Pixels pixels = Draw(PictureOf(Filled(c.Paths)), 100, 100);
        // Curves are drawn as chords that stray less than a tenth of a pixel
        // inside them, which a circle this size loses about 0.3 % to.
        EXPECT_NEAR(pixels.Ink(), c.Area, std::max(0.5f, c.Area * 0.004f)) << c.What;
    }
    // An edge a quarter into a pixel leaves that pixel three quarters covered.
    Pixels box = Draw(PictureOf(Filled({Box(10.25f, 10, 30.75f, 20)})), 100, 100);
    EXPECT_NEAR(box.Alpha(10, 15), 0.75f, 0.01f);
    EXPECT_NEAR(box.Alpha(30, 15), 0.75f, 0.01f);
    EXPECT_NEAR(box.Alpha(20, 15), 1.0f, 0.01f);
    EXPECT_EQ(box.Alpha(9, 15), 0);
    // The hole is empty, not half covered.
    Pixels holed = Draw(PictureOf(Filled({Box(10, 10, 90, 90), Box(30, 30, 70, 70, true)})), 100, 100);
    EXPECT_EQ(holed.Alpha(50, 50), 0);
    EXPECT_NEAR(holed.Alpha(20, 50), 1.0f, 0.01f);
}

TEST(FigureRaster, LinesHaveTheirWidthAndRoundEnds)
{
    Figure figure;
    figure.Stroke(FigureInk::Edge, 6, {FigurePath({20, 50}).Line({80, 50}).Open()});
    Pixels pixels = Draw(PictureOf(figure), 100, 100);
    // Across the line: six pixels of ink, with soft edges of at most a pixel.
    float across = 0;
    for (int y = 0; y < 100; ++y)
        across += pixels.Alpha(50, y);
    EXPECT_NEAR(across, 6, 0.6f);
    EXPECT_NEAR(pixels.Alpha(50, 50), 1, 0.01f);
    EXPECT_EQ(pixels.Alpha(50, 56), 0);
    // The ends are round: ink reaches 3 pixels beyond each end on the line,
    // but not at the corners of a square end.
    EXPECT_GT(pixels.Alpha(82, 50), 0.9f);
    EXPECT_EQ(pixels.Alpha(83, 53), 0);
    // A closed path is drawn all the way round, its last side included.
    Figure box;
    box.Stroke(FigureInk::Edge, 2, {Box(20, 20, 80, 80)});
    Pixels ring = Draw(PictureOf(box), 100, 100);
    EXPECT_GT(ring.Alpha(19, 50), 0.9f);
    EXPECT_GT(ring.Alpha(50, 80), 0.9f);
    EXPECT_EQ(ring.Alpha(50, 50), 0);
}

TEST(FigureRaster, FitsTheBoxKeepingProportionsAndPaintsInThePicturesColours)
{
    // A figure twice as wide as high, filling its own box, in a square:
    // centred, with empty bands above and below.
    Figure wide = Filled({Box(0, 0, 100, 50)}, 100, 50);
    wide.Stroke(FigureInk::Edge, 4, {FigurePath({0, 25}).Line({100, 25}).Open()});
    wide.Stroke(FigureInk::Detail, 4, {FigurePath({50, 0}).Line({50, 50}).Open()});
    Picture picture = PictureOf(wide);
    Pixels pixels = Draw(picture, 200, 200, 10);
    EXPECT_EQ(pixels.Alpha(60, 54), 0);
    EXPECT_NEAR(pixels.Alpha(60, 56), 1, 0.01f);
    EXPECT_NEAR(pixels.Alpha(60, 144), 1, 0.01f);
    EXPECT_EQ(pixels.Alpha(60, 146), 0);
    EXPECT_EQ(pixels.Alpha(9, 70), 0);
    struct Case {
        int X, Y;
        uint8_t R, G, B;
        const char* What;
    };
    const Case cases[] = {
        {40, 70, 255, 0, 0, "the body"},
        {40, 100, 0, 255, 0, "the edge line over it"},
        {100, 70, 0, 0, 255, "the detail line over both"},
    };
    for (const Case& c : cases) {
        const uint8_t* p = pixels.At(c.X, c.Y);
        EXPECT_EQ(p[0], c.R) << c.What;
        EXPECT_EQ(p[1], c.G) << c.What;
        EXPECT_EQ(p[2], c.B) << c.What;
        EXPECT_EQ(p[3], 255) << c.What;
    }
    // A tint multiplies every ink; a silhouette is white ink of the same cover.
    Pixels tinted = Draw(picture, 200, 200, 10, false, {0.5f, 1, 1, 0.5f});
    EXPECT_EQ(tinted.At(40, 70)[0], 128);
    EXPECT_EQ(tinted.At(40, 70)[3], 128);
    Pixels shape = Draw(picture, 200, 200, 10, true);
    EXPECT_EQ(shape.At(40, 100)[1], 255);
    EXPECT_EQ(shape.At(40, 100)[0], 255);
    EXPECT_EQ(shape.At(40, 100)[3], 255);
    EXPECT_FLOAT_EQ(shape.Ink(), pixels.Ink());
}

TEST(FigureRaster, RefusesWhatItCannotDraw)
{
    std::vector<uint8_t> out {1, 2, 3};
    Picture none;
    EXPECT_FALSE(RasterFigure(none, {1, 1, 1, 1}, 10, 10, 0, false, out));
    EXPECT_TRUE(out.empty());
    Picture box = PictureOf(Filled({Box(0, 0, 100, 100)}));
    EXPECT_FALSE(RasterFigure(box, {1, 1, 1, 1}, 10, 10, 5, false, out));
    EXPECT_FALSE(RasterFigure(box, {1, 1, 1, 1}, 0, 10, 0, false, out));
    EXPECT_FALSE(RasterFigure(box, {1, 1, 1, 1}, 4096, 4096, 0, false, out));
    EXPECT_TRUE(RasterFigure(box, {1, 1, 1, 1}, 1, 1, 0, false, out));
    EXPECT_EQ(out.size(), 4u);
}

TEST(FigureRaster, FiguresWrittenAsDataAreTheFiguresTheyDescribe)
{
    namespace D = FigureData;
    const float data[] = {
        D::Outlined, 0, 1, 4, D::Box, 10, 10, 90, 60, 8, D::Circle, 50, 75, 15,
        D::Stroke, 2, 3, D::From, 20, 35, D::Line, 80, 35, D::Bend, 90, 10, 50, 5, D::Open,
        D::Fill, 1, D::Ellipse, 30, 80, 6, 4, D::From, 70, 70, D::Curve, 80, 70, 90, 80, 90, 90, D::Line, 70, 90,
    };
    Figure built;
    std::vector<FigurePath> outlined {FigurePath::RoundedBox(10, 10, 90, 60, 8), FigurePath::Circle({50, 75}, 15)};
    built.Fill(FigureInk::Body, outlined);
    built.Stroke(FigureInk::Edge, 4, outlined);
    built.Stroke(FigureInk::Detail, 3, {FigurePath({20, 35}).Line({80, 35}).Bend({90, 10}, {50, 5}).Open()});
    built.Fill(FigureInk::Edge, {FigurePath::Ellipse({30, 80}, 6, 4),
                                 FigurePath({70, 70}).Curve({80, 70}, {90, 80}, {90, 90}).Line({70, 90})});
    Pixels from_data = Draw(PictureOf(FigureFromData(100, 100, data)), 120, 120);
    Pixels from_code = Draw(PictureOf(built), 120, 120);
    EXPECT_EQ(from_data.Rgba, from_code.Rgba);
    EXPECT_GT(from_data.Ink(), 1000);

    // Data cut short draws what it has and reads nothing beyond its end.
    const float short_data[] = {D::Fill, 0, D::Box, 10, 10};
    Figure cut = FigureFromData(100, 100, short_data);
    ASSERT_EQ(cut.Parts.size(), 1u);
    EXPECT_EQ(cut.Parts[0].Paths.size(), 1u);
    EXPECT_TRUE(FigureFromData(100, 100, std::span<const float> {}).Parts.empty());
}
