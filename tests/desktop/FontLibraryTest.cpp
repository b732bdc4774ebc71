#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "Platform/Desktop/FontLibrary.h"

using namespace duo::desktop;

TEST(FontLibrary, FindsDejaVuSansInBothWeights)
{
    std::string error;
    auto fonts = FontLibrary::Open(error);
    ASSERT_TRUE(fonts) << error;
    EXPECT_NE(fonts->RegularPath(), fonts->BoldPath());
    EXPECT_NE(fonts->Get(false, 40), nullptr);
    EXPECT_NE(fonts->Get(true, 40), fonts->Get(false, 40));
}

TEST(FontLibrary, AMissingOrDamagedFontIsAnErrorThatSaysWhatToDo)
{
    auto regular = FindDejaVuSans(false);
    ASSERT_TRUE(regular);
    auto junk = std::filesystem::temp_directory_path() / ("duochess-not-a-font-" + std::to_string(::getpid()));
    std::ofstream(junk) << "this is no font";
    struct Case {
        std::string Regular, Bold, Says;
    };
    const Case cases[] = {
        {"/nonexistent/DejaVuSans.ttf", *regular, "fonts-dejavu-core"},
        {*regular, junk.string(), "cannot be read as a font"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(FontLibrary::Open(c.Regular, c.Bold, error));
        EXPECT_NE(error.find(c.Says), std::string::npos) << error;
    }
    std::filesystem::remove(junk);
}

TEST(FontLibrary, CharactersTheGameFontLacksComeFromAFallbackFont)
{
    std::string error;
    auto fonts = FontLibrary::Open(error);
    ASSERT_TRUE(fonts) << error;
    EXPECT_EQ(fonts->FontFileFor(U'A'), fonts->RegularPath());
    EXPECT_EQ(fonts->FontFileFor(U'\u00c4'), fonts->RegularPath());
    // Chinese, Japanese and Korean come from a fallback (Debian's
    // fonts-wqy-microhei), not as the game font's empty boxes.
    for (char32_t code : {U'\u4e2d', U'\u306e', U'\ud55c'}) {
        std::string file = fonts->FontFileFor(code);
        EXPECT_FALSE(file.empty()) << static_cast<unsigned>(code);
        EXPECT_NE(file, fonts->RegularPath()) << static_cast<unsigned>(code);
    }
    // A Chinese character is about as wide as the font is big, and a line
    // that mixes scripts is as wide as its parts.
    int chinese = fonts->LineWidth("\u4e2d\u6587", false, 40);
    EXPECT_NEAR(chinese, 80, 8);
    EXPECT_EQ(fonts->LineWidth("Game \u4e2d\u6587", false, 40), fonts->LineWidth("Game ", false, 40) + chinese);
    EXPECT_EQ(fonts->LineWidth("", false, 40), 0);
}
