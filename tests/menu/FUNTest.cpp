/*
 * Checks how the decorative board places its two kings and scatters other pictures, and the odds
 * of the percentage helpers. A test either seeds the shared random generator or hands the board a
 * scripted draw function, which makes every placement predictable. The board draws the white
 * king's square, then the black king's until it is free, and then a scatter number for each
 * remaining square, followed by a picture number where the scatter succeeds. The tests read the
 * result from the image on each square.
 */
#include <deque>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Assets/Scripts/FUN.h"
#include "Assets/Scripts/RandomChance.h"
#include "MenuFixture.h"
#include "Platform/Image.h"
#include "Platform/Random.h"

using namespace duochess;
using namespace duochess::test;

namespace {

duo::PictureRef MakePicture(const std::string& name)
{
    duo::Picture picture;
    picture.Name = name;
    picture.NativeWidth = 240;
    picture.NativeHeight = 180;
    return std::make_shared<const duo::Picture>(picture);
}

const duo::PictureRef KingW = MakePicture("KingW");
const duo::PictureRef KingB = MakePicture("KingB");
const duo::PictureRef Pawn = MakePicture("Pawn");
const duo::PictureRef Rook = MakePicture("Rook");

// A decorative board of 64 squares; `draws` scripts the random numbers, and
// when it runs out the last function decides.
struct Decor : SceneWorld {
    explicit Decor(std::function<int(int, int)> draw = {})
        : SceneWorld([draw](duo::World& w) {
            // Each image starts fully transparent, so a square the scatter passes over can be told
            // from one that received a picture.
            auto& board = w.CreateRoot("Canvas").AddChild("Decor");
            for (int k = 0; k < 64; ++k)
                board.AddChild("Square" + std::to_string(k)).AddChild("Image").Add<duo::Image>().Color
                    = {0, 0, 0, 0};
            auto& fun = board.Add<FUN>();
            fun.S_Pieces = {Pawn, Rook};
            fun.KingW = KingW;
            fun.KingB = KingB;
            fun.RandomRange = draw;
        })
    {
    }
    duo::Image& image(int k) { return *world.FindByName("Decor")->Child(k)->FindChild("Image")->Get<duo::Image>(); }
    int count(const duo::PictureRef& picture)
    {
        int n = 0;
        for (int k = 0; k < 64; ++k)
            n += image(k).Picture == picture;
        return n;
    }
};

// Draws `first` in order, then `rest` for the scatter test and 0 for the picture.
std::function<int(int, int)> Script(std::deque<int> first, int rest)
{
    // A std::function is copied when it is captured and assigned; the shared queue makes every
    // copy consume the same sequence instead of restarting it.
    auto queue = std::make_shared<std::deque<int>>(std::move(first));
    return [queue, rest](int min, int max) {
        if (!queue->empty()) {
            int value = queue->front();
            queue->pop_front();
            return value;
        }
        // An upper bound of 101 marks a scatter draw. Any other draw gets its minimum, which for a
        // picture is index 0, the pawn.
        return max == 101 ? rest : min;
    };
}

}

TEST(DecorativeBoard, BothKingsAlwaysStandOnDifferentSquaresBelow63)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        duo::SeedRandom(seed);
        Decor t;
        auto& fun = *t.world.FindByName("Decor")->Get<FUN>();
        ASSERT_EQ(fun.Kings().size(), 2u);
        EXPECT_NE(fun.Kings()[0], fun.Kings()[1]) << seed;
        EXPECT_EQ(t.count(KingW), 1) << seed;
        EXPECT_EQ(t.count(KingB), 1) << seed;
        EXPECT_EQ(t.image(fun.Kings()[0]).Picture, KingW);
        EXPECT_EQ(t.image(fun.Kings()[1]).Picture, KingB);
        // The last square is checked separately because the kings' draws must never reach it.
        EXPECT_NE(t.image(63).Picture, KingW);
        EXPECT_NE(t.image(63).Picture, KingB);
    }
}

TEST(DecorativeBoard, TheScatterDrawDecidesEverySquareWithoutAKing)
{
    Decor all(Script({10, 20}, 0));
    // Two of the 64 squares hold kings, so a scatter draw of 0 everywhere leaves 62 pawns.
    EXPECT_EQ(all.count(Pawn), 62);
    EXPECT_EQ(all.image(10).Picture, KingW);
    EXPECT_EQ(all.image(20).Picture, KingB);

    Decor none(Script({10, 20}, 100));
    EXPECT_EQ(none.count(Pawn) + none.count(Rook), 0);
    EXPECT_EQ(none.image(0).Color, (duo::Color {0, 0, 0, 0}));

    // 15 is the last draw that places a picture, 16 the first that does not.
    Decor edge15(Script({10, 20}, 15));
    EXPECT_EQ(edge15.count(Pawn), 62);
    Decor edge16(Script({10, 20}, 16));
    EXPECT_EQ(edge16.count(Pawn), 0);
}

TEST(DecorativeBoard, TheBlackKingIsDrawnAgainUntilItsSquareIsFree)
{
    // White takes 7, the next two draws of 7 are rejected as occupied, and 12 is the first that
    // Black can use.
    Decor t(Script({7, 7, 7, 12}, 100));
    EXPECT_EQ(t.image(7).Picture, KingW);
    EXPECT_EQ(t.image(12).Picture, KingB);
}

TEST(DecorativeBoard, APlacedPictureIsAThirdOfItsNativeSizeAndOpaque)
{
    // Kings on 0 and 1; square 2's scatter draw is 0 and its picture the rook.
    Decor scripted(Script({0, 1, 0, 1}, 100));
    auto& square2 = scripted.image(2);
    EXPECT_EQ(square2.Picture, Rook);
    // The pictures are 240 by 180, so a third is 80 by 60; the king on square 0 is scaled the same
    // way.
    EXPECT_FLOAT_EQ(square2.Owner().Width, 80);
    EXPECT_FLOAT_EQ(square2.Owner().Height, 60);
    EXPECT_EQ(square2.Color, (duo::Color {1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(scripted.image(0).Owner().Width, 80);
}

TEST(RandomChance, PercentagesHaveTheirOdds)
{
    duo::SeedRandom(42);
    int zero = 0, hundred = 0, half = 0, one_in_101 = 0;
    // A multiple of 101, so the one-in-101 case has a whole expected count of 1000.
    constexpr int Draws = 101000;
    FUN fun;
    for (int k = 0; k < Draws; ++k) {
        zero += RandomChance::Percent(0);
        hundred += RandomChance::Percent(100);
        half += RandomChance::Percent(50);
        // Unlike Percent(0), this can succeed at 0: the draw runs from 0 to 100 and a draw equal
        // to the percentage counts.
        one_in_101 += fun.PercentageChance(0);
    }
    EXPECT_EQ(zero, 0);
    EXPECT_EQ(hundred, Draws);
    // Five standard deviations either side.
    EXPECT_NEAR(half, Draws / 2, 5 * 159);
    // The deviation is the square root of 101000 × 1/101 × 100/101, about 31.5, rounded up to 32.
    EXPECT_NEAR(one_in_101, Draws / 101, 5 * 32);
}
