// How a label's text is laid into its rect, the same for every backend: the
// lines it breaks into and the size it is drawn at. The backend measures.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace duo {

struct FittedText {
    float FontSize = 0;
    std::vector<std::string> Lines;
    // Whether text was left out (an ellipsis ends the last line).
    bool Cut = false;
};

// The width of a line of text at a font size, in the same units as the rect.
using MeasureText = std::function<float(std::string_view line, float font_size)>;

// The text wrapped to `width` at `font_size`: lines break at line breaks, at
// spaces and between the characters of scripts written without spaces
// (Chinese, Japanese); a word wider than the width stands on a line of its
// own. With `max_lines` above 0 and `min_font_size` below `font_size`, a text
// that needs more lines than that, or has a word wider than the width, is
// drawn smaller, down to `min_font_size`. A text that fits at no such size
// with its words whole has them broken, at the largest size where it then
// fits; what does not fit even so is left out for an ellipsis on the last
// line. A rect narrower than one character's height wraps nothing.
FittedText FitText(std::string_view text, float width, float font_size, int max_lines, float min_font_size,
                   const MeasureText& measure);

}
