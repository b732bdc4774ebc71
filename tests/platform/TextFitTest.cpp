#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/TextFit.h"
#include "Platform/Utf8.h"

using namespace duo;

namespace {

// A made-up typeface: every character half as wide as the font is big, the
// characters of the scripts without spaces as wide as it is big.
float Measure(std::string_view line, float size)
{
    float width = 0;
    for (char32_t c : DecodeUtf8(line))
        width += c >= 0x2E80 ? size : size / 2;
    return width;
}

using Lines = std::vector<std::string>;

}

TEST(TextFit, WrapsAtSpacesAndBetweenCharactersOfScriptsWithoutSpaces)
{
    struct Case {
        const char* What;
        std::string Text;
        float Width;
        Lines Expected;
    };
    // At size 10 a Latin letter is 5 wide, a Chinese character 10.
    const Case cases[] = {
        {"one line that fits", "Sunday game", 60, {"Sunday game"}},
        {"at the last space that fits", "Sunday game at noon", 60, {"Sunday game", "at noon"}},
        {"a word too wide stands alone", "a Grandmastergame b", 40, {"a", "Grandmastergame", "b"}},
        {"line breaks are kept", "one\ntwo words", 100, {"one", "two words"}},
        {"runs of spaces are kept inside a line", "a  b", 100, {"a  b"}},
        {"the space at a break goes", "aaaa bbbb", 20, {"aaaa", "bbbb"}},
        {"Chinese breaks between characters", "\u5468\u65e5\u7684\u68cb\u5c40", 30, {"\u5468\u65e5\u7684", "\u68cb\u5c40"}},
        {"and next to Latin words", "Game \u5468\u65e5\u7684", 40, {"Game \u5468", "\u65e5\u7684"}},
        {"a rect narrower than a character wraps nothing", "a b c", 8, {"a b c"}},
    };
    for (const Case& c : cases) {
        FittedText fitted = FitText(c.Text, c.Width, 10, 0, 0, Measure);
        EXPECT_EQ(fitted.Lines, c.Expected) << c.What;
        EXPECT_EQ(fitted.FontSize, 10) << c.What;
        EXPECT_FALSE(fitted.Cut) << c.What;
    }
}

TEST(TextFit, MeasuresAParagraphThatFitsOnceAsAWhole)
{
    // Each measure asks the page's fonts to lay the text out, so a label that
    // fits is measured once per paragraph, not word by word.
    std::vector<std::string> measured;
    auto counting = [&](std::string_view line, float size) {
        measured.emplace_back(line);
        return Measure(line, size);
    };
    FittedText fitted = FitText("Chess for two,  face to face\nSunday game", 200, 10, 2, 6, counting);
    EXPECT_EQ(fitted.Lines, (Lines {"Chess for two,  face to face", "Sunday game"}));
    EXPECT_EQ(measured, (Lines {"Chess for two,  face to face", "Sunday game"}));
}

TEST(TextFit, ShrinksToFitItsLinesAndCutsWhatNeverFits)
{
    // Two lines of 100 units at size 10 hold 20 letters a line.
    struct Case {
        const char* What;
        std::string Text;
        bool Shrinks;
        bool Cut;
    };
    const Case cases[] = {
        {"a name that fits two lines", "Sunday game with friends", false, false},
        {"a word longer than the width", "Grandmastergameofthecentury", true, false},
        {"a name that needs three lines", "Sunday afternoon game with friends at the club", true, false},
        {"far too long even at the smallest size", std::string(120, 'W'), true, true},
        {"far too many words", "a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m", true, true},
    };
    for (const Case& c : cases) {
        FittedText fitted = FitText(c.Text, 100, 10, 2, 6, Measure);
        EXPECT_LE(fitted.Lines.size(), 2u) << c.What;
        EXPECT_EQ(fitted.FontSize < 10, c.Shrinks) << c.What;
        EXPECT_GE(fitted.FontSize, 6) << c.What;
        EXPECT_EQ(fitted.Cut, c.Cut) << c.What;
        for (const std::string& line : fitted.Lines)
            EXPECT_LE(Measure(line, fitted.FontSize), 100) << c.What << ": " << line;
        if (c.Cut) {
            EXPECT_EQ(fitted.FontSize, 6) << c.What;
            EXPECT_EQ(fitted.Lines.back().substr(fitted.Lines.back().size() - 3), "\u2026") << c.What;
        } else {
            // Nothing is lost: the lines hold every character of the text.
            std::string joined;
            for (const std::string& line : fitted.Lines)
                joined += line;
            std::string letters;
            for (char ch : c.Text)
                if (ch != ' ')
                    letters += ch;
            joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
            EXPECT_EQ(joined, letters) << c.What;
        }
    }
    // The largest size that fits is chosen, not the smallest.
    FittedText word = FitText("Grandmastergameofthecentury", 100, 10, 2, 6, Measure);
    EXPECT_GT(word.FontSize, 6.5f);
    EXPECT_EQ(word.Lines.size(), 1u);
    // A word that is too long whole even at the smallest size is broken
    // instead, at the largest size where its parts fit the lines.
    FittedText broken = FitText(std::string(30, 'x'), 100, 10, 2, 8, Measure);
    EXPECT_EQ(broken.FontSize, 10);
    EXPECT_EQ(broken.Lines, (Lines {std::string(20, 'x'), std::string(10, 'x')}));
    EXPECT_FALSE(broken.Cut);
    // Without a line limit nothing shrinks.
    EXPECT_EQ(FitText("Grandmastergameofthecentury", 100, 10, 0, 6, Measure).FontSize, 10);
}
