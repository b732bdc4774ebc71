// What a backend draws: the active scene flattened into draw order, each item
// with its transform to canvas space, so backends need not know the tree.
#pragma once

#include <string>
#include <vector>

#include "Math.h"
#include "Picture.h"
#include "Label.h"

namespace duo {

class World;

enum class DrawKind { Image, Outline, Text, Caret };

struct DrawItem {
    DrawKind Kind = DrawKind::Image;
    Affine Transform;     // object-local to canvas; the item spans +-Width/2, +-Height/2
    float Width = 0;
    float Height = 0;
    Color Tint;
    PictureRef Picture;    // none for a plain rectangle
    Vec2 Offset;          // outline shift
    std::string Label;    // text
    float FontSize = 0;
    TextAlign Align = TextAlign::Center;
    bool Bold = false;
    int MaxLines = 0;        // text: how it may be fitted into its rect
    float MinFontSize = 0;
    bool operator==(const DrawItem& other) const;
};

void BuildDrawList(const World& world, std::vector<DrawItem>& out);

}
