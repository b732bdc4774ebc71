/*
 * Builds small scenes, renders them to pixels and checks the colours or the spread of ink at
 * chosen places. Each test hands SceneFixture a function that fills a 1080 by 1920 canvas, mostly
 * through Backdrop and AddImage, then calls Shoot with a width in pixels. Scene positions are
 * canvas units from the centre with y up, while picture pixels count from the top left with y
 * down; CanvasView and PixelAt convert between the two. Exact colours are probed at single points,
 * and text and turned pictures are judged by InkIn or by scanning pixels. The last test saves a
 * screenshot to disk and loads it back.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "Platform/Image.h"
#include "Platform/InputField.h"
#include "Platform/Outline.h"
#include "Platform/Label.h"
#include "SceneFixture.h"

using namespace duo;
using namespace duo::desktop;
using namespace duo::desktop::test;

namespace {

constexpr Color Black {0, 0, 0, 1};
constexpr Color White {1, 1, 1, 1};
constexpr Color Red {1, 0, 0, 1};
constexpr Color Green {0, 1, 0, 1};
constexpr Color Blue {0, 0, 1, 1};

// Native width and height are both set to size; the drawn size comes from the scene object, so a
// circle of native size 100 can be shown 400 wide.
PictureRef Shape(PictureShape shape, float size, float radius = 0)
{
    Picture s;
    s.Shape = shape;
    s.NativeWidth = s.NativeHeight = size;
    s.Radius = radius;
    return std::make_shared<const Picture>(s);
}

// A white L: its ink low and to the left of its box.
PictureRef Letter()
{
    auto figure = std::make_shared<Figure>();
    // Figure coordinates run over a box of 100 units with y down. The stem covers x 20 to 45 and y
    // 10 to 90, the foot reaches x 80 from y 65, so the ink's centroid is near (41.6, 58.4), about
    // 8.4 units left of and below the middle.
    figure->Fill(FigureInk::Body, {FigurePath::Polygon({{20, 10}, {45, 10}, {45, 65}, {80, 65}, {80, 90}, {20, 90}})});
    Picture s;
    s.Shape = PictureShape::Figure;
    s.Drawing = figure;
    s.BodyColor = White;
    return std::make_shared<const Picture>(s);
}

// Position and size are in canvas units, relative to the parent's centre. Without a picture the
// image is a plain rectangle of the given colour.
SceneObject& AddImage(SceneObject& parent, Vec2 at, float w, float h, Color color, PictureRef picture = nullptr)
{
    auto& object = parent.AddChild("Image");
    object.SetSize(w, h);
    object.SetAnchoredPosition(at);
    auto& image = object.Add<Image>();
    image.Color = color;
    image.Picture = std::move(picture);
    return object;
}

// The full-canvas image is added first, so what a test adds to the returned canvas afterwards is
// painted over it.
SceneObject& Backdrop(World& w, Color color)
{
    auto& canvas = w.CreateRoot("Canvas");
    canvas.SetSize(1080, 1920);
    AddImage(canvas, {0, 0}, 1080, 1920, color);
    return canvas;
}

// The middle of the ink of a picture's region: its bright pixels' centroid,
// relative to the region's centre, in pixels (y down), and how many there are.
struct Ink {
    float X = 0;
    float Y = 0;
    int Count = 0;
};
// Counts pixels whose red channel is above 128, so it suits light ink on a black backdrop. The
// region is given in canvas units and is not clipped, so callers must keep it inside the picture.
Ink InkIn(const RgbaPicture& picture, Vec2 canvas_centre, float canvas_w, float canvas_h)
{
    auto view = CanvasView::Fit(picture.Width, picture.Height);
    Vec2 c = view.ToPixel(canvas_centre);
    float hw = canvas_w * view.Scale / 2, hh = canvas_h * view.Scale / 2;
    Ink ink;
    double sx = 0, sy = 0;
    for (int y = static_cast<int>(c.y - hh); y < static_cast<int>(c.y + hh); ++y)
        for (int x = static_cast<int>(c.x - hw); x < static_cast<int>(c.x + hw); ++x)
            if (picture.At(x, y)[0] > 128) {
                // The 0.5 takes the pixel's centre rather than its corner, which would shift the
                // centroid by half a pixel.
                sx += x + 0.5 - c.x, sy += y + 0.5 - c.y;
                ++ink.Count;
            }
    // A region with no ink keeps X and Y at 0 instead of dividing by zero, so a caller must look
    // at Count before trusting the centroid.
    if (ink.Count > 0)
        ink.X = static_cast<float>(sx / ink.Count), ink.Y = static_cast<float>(sy / ink.Count);
    return ink;
}

}

TEST(CanvasRenderer, ShapesAndColoursLandWhereTheSceneSays)
{
    SceneFixture scene([](World& w) {
        auto& canvas = Backdrop(w, Blue);
        AddImage(canvas, {-300, 600}, 200, 200, Red);
        AddImage(canvas, {0, 0}, 400, 400, Green, Shape(PictureShape::Circle, 100));
        AddImage(canvas, {300, -600}, 300, 200, {1, 1, 1, 0.5f}, Shape(PictureShape::RoundedRect, 300, 60));
        AddImage(canvas, {-300, -600}, 300, 300, Red, Shape(PictureShape::Ring, 300, 30));
    });
    // At 540 pixels across, one pixel covers two canvas units, so this also tests scaling; the
    // height follows from the canvas's shape, 540 * 1920 / 1080 = 960.
    RgbaPicture picture = scene.Shoot(540);
    ASSERT_EQ(picture.Width, 540);
    ASSERT_EQ(picture.Height, 960);

    struct Case {
        Vec2 At;
        Color Expected;
        const char* What;
    };
    // The probes sit a few units either side of an edge. The circle's radius is 200, so (0, 190)
    // is inside while (180, 180), about 255 from the centre, is outside. The ring's outer radius
    // is 150, so 135 falls in its band. White at half alpha over blue gives 0.5 * 1 + 0.5 * 0 in
    // red and green and 1 in blue.
    const Case cases[] = {
        {{-300, 600}, Red, "the rectangle's middle"},
        {{-300 + 95, 600 + 95}, Red, "just inside the rectangle's corner"},
        {{-300 + 110, 600}, Blue, "just right of the rectangle"},
        {{0, 0}, Green, "the circle's middle"},
        {{0, 190}, Green, "just inside the circle's top"},
        {{180, 180}, Blue, "the circle's bounding box corner, outside the circle"},
        {{300, -600}, {0.5f, 0.5f, 1, 1}, "half-transparent white over blue"},
        {{300 - 145, -600 + 95}, Blue, "the rounded rectangle's cut corner"},
        {{-300, -600}, Blue, "the ring's hole"},
        {{-300 + 135, -600}, Red, "the ring's band"},
        {{539, 959}, Blue, "the canvas corner"},
    };
    for (const Case& c : cases) {
        auto pixel = PixelAt(picture, c.At);
        EXPECT_TRUE(Near(pixel, c.Expected, 4)) << c.What << ": " << Describe(pixel);
    }
}

TEST(CanvasRenderer, PicturesAreTurnedByTheirRotation)
{
    // An L has its ink low and to the left. Turned, the middle of its ink
    // turns with it about the picture's centre; a picture inside a turned
    // parent turns (and moves) with the parent.
    SceneFixture scene([](World& w) {
        auto& canvas = Backdrop(w, Black);
        AddImage(canvas, {-300, 500}, 300, 300, White, Letter());
        AddImage(canvas, {300, 500}, 300, 300, White, Letter()).RotationZ = 180;
        AddImage(canvas, {-300, 0}, 300, 300, White, Letter()).RotationZ = 90;
        AddImage(canvas, {300, 0}, 300, 300, White, Letter()).RotationZ = 30;
        AddImage(canvas, {300, -500}, 300, 300, White, Letter()).RotationZ = -90;
        // The band's half turn carries its child from +300 to -300 across, so the picture ends up
        // centred at (-300, -500), turned by 180 degrees without a rotation of its own.
        auto& band = canvas.AddChild("Band");
        band.SetAnchoredPosition({0, -500});
        band.RotationZ = 180;
        AddImage(band, {300, 0}, 300, 300, White, Letter());
    });
    RgbaPicture picture = scene.Shoot(540);
    // The unturned L is the reference for all the cases. The asserts below make sure it has ink
    // and is clearly off centre; without an offset, every rotation would give the same centroid.
    Ink upright = InkIn(picture, {-300, 500}, 420, 420);
    ASSERT_GT(upright.Count, 400);
    ASSERT_LT(upright.X, -5);
    ASSERT_GT(upright.Y, 5);
    struct Case {
        Vec2 At;
        float Degrees; // counter-clockwise
        const char* What;
    };
    const Case cases[] = {
        {{300, 500}, 180, "half a turn"},
        {{-300, 0}, 90, "a quarter turn"},
        {{300, 0}, 30, "30 degrees"},
        {{300, -500}, -90, "a quarter turn clockwise"},
        {{-300, -500}, 180, "half a turn with its parent, which moved it to the other side"},
    };
    for (const Case& c : cases) {
        // Measured over more than the picture's box, which a turn outgrows.
        Ink ink = InkIn(picture, c.At, 420, 420);
        // Counter-clockwise on the screen, where y points down.
        float r = c.Degrees * 3.14159265f / 180;
        // The usual rotation with the signs of the sines swapped because y points down. At 90
        // degrees an upright offset of (-12.5, 12.5) becomes (12.5, 12.5): ink at the lower left
        // moves to the lower right.
        float want_x = upright.X * std::cos(r) + upright.Y * std::sin(r);
        float want_y = -upright.X * std::sin(r) + upright.Y * std::cos(r);
        // Turning changes which edge pixels pass the brightness threshold, so the count may differ
        // by a tenth.
        EXPECT_NEAR(ink.Count, upright.Count, upright.Count / 10) << c.What;
        EXPECT_NEAR(ink.X, want_x, 2.0f) << c.What;
        EXPECT_NEAR(ink.Y, want_y, 2.0f) << c.What;
    }
}

TEST(CanvasRenderer, FigurePicturesPaintTheirPartsInThePicturesColours)
{
    // A ring-shaped piece: a white body under a black outline with a hole
    // cut in its middle, where the board shows through.
    auto figure = std::make_shared<Figure>();
    FigurePath outer = FigurePath::Circle({50, 50}, 40);
    FigurePath hole = FigurePath::Polygon({{40, 40}, {40, 60}, {60, 60}, {60, 40}});
    // Both paths belong to one fill, which is what leaves the inner square open. The stroke
    // follows the outer circle alone, so the hole gets no outline.
    figure->Fill(FigureInk::Body, {outer, hole});
    figure->Stroke(FigureInk::Edge, 4, {outer});
    Picture piece;
    piece.Shape = PictureShape::Figure;
    piece.Drawing = figure;
    piece.BodyColor = White;
    piece.EdgeColor = Black;
    SceneFixture scene([&](World& w) {
        auto& canvas = Backdrop(w, Blue);
        AddImage(canvas, {0, 0}, 500, 500, White, std::make_shared<const Picture>(piece));
    });
    RgbaPicture picture = scene.Shoot(1080);
    // In canvas units the figure's unit is 5: the outline runs 10 either
    // side of the circle of radius 200.
    struct Case {
        Vec2 At;
        Color Expected;
        const char* What;
    };
    // At this size the hole reaches 50 units from the centre and the outline spans 190 to 210. The
    // probe at 120 is therefore in the body, 196 and 200 are on the outline, and 230 is past it.
    const Case cases[] = {
        {{0, 0}, Blue, "the hole"},
        {{0, 120}, White, "the body"},
        {{200, 0}, Black, "the outline"},
        {{0, -196}, Black, "the outline below"},
        {{0, 230}, Blue, "the board outside"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(PixelAt(picture, c.At), c.Expected, 8)) << c.What << ": " << Describe(PixelAt(picture, c.At));
}

TEST(CanvasRenderer, OutlineIsAnEdgeAroundTheShape)
{
    SceneFixture scene([](World& w) {
        auto& canvas = Backdrop(w, Black);
        auto& square = AddImage(canvas, {0, 0}, 400, 400, White);
        auto& outline = square.Add<Outline>();
        outline.Color = Red;
        // The square ends at 200 and the offset is 20, so the edge should fill 200 to 220 on every
        // side, although the offset itself names one direction. Probes at 210 hit it, 190 is still
        // the square and 230 is the backdrop.
        outline.Offset = {20, -20};
    });
    RgbaPicture picture = scene.Shoot(1080);
    for (Vec2 at : {Vec2 {210, 0}, Vec2 {-210, 0}, Vec2 {0, 210}, Vec2 {0, -210}, Vec2 {210, 210}})
        EXPECT_TRUE(Near(PixelAt(picture, at), Red)) << at.x << "," << at.y << " " << Describe(PixelAt(picture, at));
    EXPECT_TRUE(Near(PixelAt(picture, {190, 0}), White));
    EXPECT_TRUE(Near(PixelAt(picture, {230, 0}), Black));
}

TEST(CanvasRenderer, TextIsDrawnWithItsAlignmentAndCaret)
{
    // Three labels on a black canvas: left, centred and right in wide rects,
    // and a focused field whose caret follows its text.
    SceneFixture scene([](World& w) {
        auto& canvas = Backdrop(w, Black);
        const TextAlign aligns[3] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
        for (int i = 0; i < 3; ++i) {
            auto& label = canvas.AddChild("Label");
            label.SetSize(1000, 200);
            // The labels stand at y 600, 300 and 0, in the order of the alignments above; the
            // checks below find each one by that height.
            label.SetAnchoredPosition({0, 600.0f - 300 * i});
            auto& text = label.Add<Label>();
            text.Text = "Hello";
            text.FontSize = 100;
            text.Align = aligns[i];
        }
        auto& field_object = canvas.AddChild("Field");
        field_object.SetSize(1000, 200);
        field_object.SetAnchoredPosition({0, -500});
        auto& label = field_object.Add<Label>();
        label.FontSize = 100;
        label.Align = TextAlign::Left;
        auto& field = field_object.Add<InputField>();
        // The label's own text is not set here: "Hi" has to reach it through the field.
        field.TextLabel = &label;
        field.Text = "Hi";
        field.Focus();
    });
    auto field_of = [](SceneFixture& f) { return f.world.FindInScene<InputField>(); };
    scene.world.RunFrame(1.0 / 60.0);
    RgbaPicture picture = scene.Shoot(1080);
    // Turns a left and right bound into the centre and width InkIn wants: -500 to -200 becomes
    // centre -350, width 300. The height of 200 is that of the labels.
    auto ink_between = [&](float y, float from_x, float to_x) {
        Ink ink = InkIn(picture, {(from_x + to_x) / 2, y}, to_x - from_x, 200);
        return ink.Count;
    };
    // "Hello" at 100 units is about 260 units wide.
    EXPECT_GT(ink_between(600, -500, -200), 500);
    // Each label is checked for ink where its alignment puts the word and for none elsewhere,
    // since ink in the right place alone would also pass if the text were spread or drawn twice.
    EXPECT_EQ(ink_between(600, -100, 500), 0);
    EXPECT_GT(ink_between(300, -150, 150), 500);
    EXPECT_EQ(ink_between(300, -500, -200), 0);
    EXPECT_EQ(ink_between(300, 200, 500), 0);
    EXPECT_GT(ink_between(0, 200, 500), 500);
    EXPECT_EQ(ink_between(0, -500, 100), 0);
    // The caret is what changes when the field loses the focus, and it
    // stands right after "Hi" (about 103 units wide at this size).
    EXPECT_GT(ink_between(-500, -500, -400), 300);
    // Only the focus changes between the two pictures, and a frame runs before each, so the pixels
    // that differ belong to the caret.
    field_of(scene)->Unfocus();
    scene.world.RunFrame(1.0 / 60.0);
    RgbaPicture blurred = scene.Shoot(1080);
    auto view = CanvasView::Fit(1080, 1920);
    int changed = 0;
    float min_x = 1e9f, max_x = -1e9f;
    for (int y = 0; y < 1920; ++y)
        for (int x = 0; x < 1080; ++x)
            if (picture.At(x, y) != blurred.At(x, y)) {
                ++changed;
                float cx = view.ToCanvas({x + 0.5f, y + 0.5f}).x;
                // Tracks how far the differing pixels reach across, in canvas units, to be
                // compared with the end of the text.
                min_x = std::min(min_x, cx), max_x = std::max(max_x, cx);
            }
    // This check carries the two after it: with no pixel changed, min_x and max_x keep their
    // starting values and both limits would pass.
    EXPECT_GT(changed, 100) << "no caret";
    // The text starts at -500 and is about 103 wide, so it ends near -397. A change further left
    // would mean the text itself had moved.
    EXPECT_GT(min_x, -405);
    EXPECT_LT(max_x, -370);
}

TEST(CanvasRenderer, WrappedLinesKeepTheirAlignment)
{
    // Two words that do not fit side by side take a line each, and each
    // line is centred (or put at the left) in the label's rect.
    SceneFixture scene([](World& w) {
        auto& canvas = Backdrop(w, Black);
        const TextAlign aligns[2] = {TextAlign::Center, TextAlign::Left};
        for (int i = 0; i < 2; ++i) {
            auto& label = canvas.AddChild("Label");
            label.SetSize(400, 400);
            label.SetAnchoredPosition({0, 400.0f - 800 * i});
            auto& text = label.Add<Label>();
            text.Text = "Saved Home";
            text.FontSize = 100;
            text.Align = aligns[i];
        }
    });
    RgbaPicture picture = scene.Shoot(1080);
    auto view = CanvasView::Fit(1080, 1920);
    for (int i = 0; i < 2; ++i) {
        Vec2 centre = view.ToPixel({0, 400.0f - 800 * i});
        // The rows with ink, split into lines at the blank rows between them.
        struct Line {
            // These starting values mark an empty row: any inked pixel lowers Left and raises
            // Right, and a Right still below 0 means the row is blank.
            int Left = 1 << 30, Right = -1;
        };
        std::vector<Line> lines;
        bool in_line = false;
        for (int y = static_cast<int>(centre.y) - 200; y < static_cast<int>(centre.y) + 200; ++y) {
            Line row;
            for (int x = static_cast<int>(centre.x) - 200; x < static_cast<int>(centre.x) + 200; ++x)
                if (picture.At(x, y)[0] > 128)
                    row.Left = std::min(row.Left, x), row.Right = std::max(row.Right, x);
            if (row.Right < 0) {
                in_line = false;
                continue;
            }
            // A row with ink after a blank one opens a new line; later rows only widen it. At the
            // end each entry holds the leftmost and rightmost ink of one line of text.
            if (!in_line)
                lines.push_back(row);
            in_line = true;
            lines.back().Left = std::min(lines.back().Left, row.Left);
            lines.back().Right = std::max(lines.back().Right, row.Right);
        }
        // Must stop the test on failure, because the next check reads both entries.
        ASSERT_EQ(lines.size(), 2u) << "label " << i;
        // The words need different widths: with equal ones, centring each line could not be told
        // from centring the block as a whole.
        EXPECT_NE(lines[0].Right - lines[0].Left, lines[1].Right - lines[1].Left);
        for (const Line& line : lines) {
            if (i == 0)
                EXPECT_NEAR((line.Left + line.Right) / 2.0f, centre.x, 3.0f);
            else
                EXPECT_NEAR(line.Left, centre.x - 200, 12.0f);
        }
    }
}

TEST(CanvasRenderer, LabelsAreSharpAtTheirShownSize)
{
    // A label drawn at its pixel size has solid strokes: a full-size picture
    // of bold text has many fully lit pixels, not a blur of greys.
    SceneFixture scene([](World& w) {
        auto& canvas = Backdrop(w, Black);
        auto& label = canvas.AddChild("Label");
        label.SetSize(1000, 300);
        auto& text = label.Add<Label>();
        text.Text = "Duo Chess";
        text.FontSize = 120;
        text.Bold = true;
    });
    RgbaPicture picture = scene.Shoot(1080);
    int lit = 0, grey = 0;
    // Rows 800 to 1119 take in the whole label, which is 300 high around the middle row, 960.
    for (int y = 800; y < 1120; ++y)
        for (int x = 0; x < 1080; ++x) {
            int v = picture.At(x, y)[0];
            // Pixels at 10 or below count as background. Lit ones must outnumber greys by more
            // than four to one, so over 80 percent of the inked pixels have to be at nearly full
            // brightness.
            lit += v > 245;
            grey += v > 10 && v <= 245;
        }
    EXPECT_GT(lit, 4 * grey);
}

TEST(Screenshot, WritesAPngOfTheCanvasAndSaysWhyWhenItCannot)
{
    SceneFixture scene([](World& w) {
        auto& canvas = Backdrop(w, Blue);
        // Covers exactly the top left quarter of the canvas. Red at (10, 10) and blue at (200,
        // 370) then show that the saved picture is neither flipped nor has its red and blue
        // swapped.
        AddImage(canvas, {-270, 480}, 540, 960, Red);
    });
    // The process id in the name keeps test runs going on at the same time from sharing a file.
    auto path = std::filesystem::temp_directory_path() / ("duochess-shot-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(SaveScreenshot(scene.world, path.string(), 216, error)) << error;
    auto loaded = LoadPicture(path.string(), error);
    // Removed before the load is checked, so a picture that fails to load does not leave its file
    // behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->Width, 216);
    EXPECT_EQ(loaded->Height, 384);
    EXPECT_TRUE(Near(loaded->At(10, 10), Red));
    EXPECT_TRUE(Near(loaded->At(200, 370), Blue));

    // Emptied so that the message found below can only come from the failed save.
    error.clear();
    EXPECT_FALSE(SaveScreenshot(scene.world, "/nonexistent-folder/shot.png", 216, error));
    EXPECT_FALSE(error.empty());
}
