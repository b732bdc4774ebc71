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
