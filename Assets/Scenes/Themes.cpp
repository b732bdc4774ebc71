#include "Assets/Scenes/Themes.h"

namespace duochess {

namespace {
constexpr duo::Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }
}

const std::vector<Theme>& Themes()
{
    // Light square first, then dark. Each pair keeps the light squares light
    // enough for black pieces and the dark ones dark enough for white pieces.
    static const std::vector<Theme> themes {
        {"Walnut", {Rgb(240, 217, 181), Rgb(181, 136, 99)}},
        {"Meadow", {Rgb(238, 238, 210), Rgb(118, 150, 86)}},
        {"Harbour", {Rgb(222, 227, 230), Rgb(120, 146, 176)}},
        {"Slate", {Rgb(200, 205, 212), Rgb(104, 114, 130)}},
        {"Coral", {Rgb(246, 222, 206), Rgb(196, 112, 96)}},
        {"Lavender", {Rgb(232, 226, 242), Rgb(146, 124, 178)}},
        {"Sand", {Rgb(245, 235, 210), Rgb(196, 164, 108)}},
        {"Night", {Rgb(170, 178, 190), Rgb(78, 91, 112)}},
    };
    return themes;
}

std::vector<BoardColors> ThemeColors()
{
    std::vector<BoardColors> colors;
    for (auto& theme : Themes())
        colors.push_back(theme.Colors);
    return colors;
}

}
