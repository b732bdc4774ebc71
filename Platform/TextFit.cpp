#include "TextFit.h"

#include <algorithm>

#include "Utf8.h"

namespace duo {

namespace {

constexpr const char* Ellipsis = "\u2026";

// Scripts written without spaces between words, where a line may break
// between any two characters: CJK ideographs and punctuation, kana, Hangul
// and the full-width forms.
bool BreaksAnywhere(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// What a line may break before: a word, or one character of those scripts.
struct Piece {
    std::string Text;
    bool SpaceBefore = false;
};

using Paragraph = std::vector<Piece>;

std::vector<Paragraph> Split(std::string_view text)
{
    std::vector<Paragraph> paragraphs(1);
    std::string word;
    bool space_before = false;
    auto push = [&] {
        paragraphs.back().push_back({std::move(word), space_before});
        word.clear();
        space_before = false;
    };
    for (char32_t c : DecodeUtf8(text)) {
        if (c == U'\n') {
            if (!word.empty())
                push();
            paragraphs.emplace_back();
            space_before = false;
        } else if (c == U' ') {
            // A run of spaces is kept, as empty words between them.
            if (!word.empty() || space_before)
                push();
            space_before = true;
        } else if (BreaksAnywhere(c)) {
            if (!word.empty())
                push();
            AppendUtf8(word, c);
            push();
        } else {
            AppendUtf8(word, c);
        }
    }
    if (!word.empty())
        push();
    return paragraphs;
}

// A paragraph on one line.
std::string Joined(const Paragraph& paragraph)
{
    std::string line;
    for (const Piece& piece : paragraph) {
        if (&piece != &paragraph.front() && piece.SpaceBefore)
            line += ' ';
        line += piece.Text;
    }
    return line;
}

// The paragraphs wrapped greedily; `too_wide` tells whether some piece is
// wider than the width on its own.
std::vector<std::string> Wrap(const std::vector<Paragraph>& paragraphs, float width, float size, bool wrap,
                              const MeasureText& measure, bool& too_wide)
{
    std::vector<std::string> lines;
    too_wide = false;
    for (const Paragraph& paragraph : paragraphs) {
        // Most labels fit on one line: one measure of the whole says so,
        // where the greedy loop would measure each word and each longer line.
        std::string whole = Joined(paragraph);
        if (!wrap || paragraph.empty() || measure(whole, size) <= width) {
            lines.push_back(std::move(whole));
            continue;
        }
        std::string line;
        bool started = false;
        for (const Piece& piece : paragraph) {
            std::string next = started ? line + (piece.SpaceBefore ? " " : "") + piece.Text : piece.Text;
            if (started && measure(next, size) > width) {
                lines.push_back(line);
                line = piece.Text;
            } else {
                line = std::move(next);
            }
            started = true;
            if (measure(piece.Text, size) > width)
                too_wide = true;
        }
        lines.push_back(line);
    }
    return lines;
}

// The pieces wider than the width broken into parts that fit, one character
// at least each.
std::vector<Paragraph> BreakWords(const std::vector<Paragraph>& paragraphs, float width, float size,
                                  const MeasureText& measure)
{
    std::vector<Paragraph> out;
    for (const Paragraph& paragraph : paragraphs) {
        Paragraph broken;
        for (const Piece& piece : paragraph) {
            if (measure(piece.Text, size) <= width) {
                broken.push_back(piece);
                continue;
            }
            Piece part {"", piece.SpaceBefore};
            for (char32_t c : DecodeUtf8(piece.Text)) {
                std::string longer = part.Text;
                AppendUtf8(longer, c);
                if (!part.Text.empty() && measure(longer, size) > width) {
                    broken.push_back(part);
                    part = {"", false};
                    AppendUtf8(part.Text, c);
                } else {
                    part.Text = std::move(longer);
                }
            }
            broken.push_back(part);
        }
        out.push_back(std::move(broken));
    }
    return out;
}

// The line shortened until it fits the width with an ellipsis after it.
std::string WithEllipsis(const std::string& line, float width, float size, const MeasureText& measure)
{
    std::vector<char32_t> codes = DecodeUtf8(line);
    for (;;) {
        while (!codes.empty() && codes.back() == U' ')
            codes.pop_back();
        std::string shown;
        for (char32_t c : codes)
            AppendUtf8(shown, c);
        shown += Ellipsis;
        if (codes.empty() || measure(shown, size) <= width)
            return shown;
        codes.pop_back();
    }
}

}

FittedText FitText(std::string_view text, float width, float font_size, int max_lines, float min_font_size,
                   const MeasureText& measure)
{
    FittedText fitted;
    fitted.FontSize = font_size;
    std::vector<Paragraph> paragraphs = Split(text);
    bool wrap = width >= font_size;
    bool too_wide = false;
    fitted.Lines = Wrap(paragraphs, width, font_size, wrap, measure, too_wide);
    bool fits_lines = max_lines <= 0 || static_cast<int>(fitted.Lines.size()) <= max_lines;
    if (!wrap || max_lines <= 0 || min_font_size <= 0 || min_font_size >= font_size || (fits_lines && !too_wide))
        return fitted;

    // Smaller and smaller, a few per cent at a time, until it fits; words are
    // broken only when no size keeps them whole, and then at the largest size
    // the broken text fits at.
    for (bool breaking : {false, true}) {
        for (float size = breaking ? font_size : font_size * 0.94f;; size *= 0.94f) {
            size = std::max(min_font_size, size);
            fitted.FontSize = size;
            fitted.Lines = breaking ? Wrap(BreakWords(paragraphs, width, size, measure), width, size, true, measure, too_wide)
                                    : Wrap(paragraphs, width, size, width >= size, measure, too_wide);
            if (static_cast<int>(fitted.Lines.size()) <= max_lines && (breaking || !too_wide))
                return fitted;
            if (size <= min_font_size)
                break;
        }
    }
    // What is left over at the smallest size goes.
    if (static_cast<int>(fitted.Lines.size()) > max_lines) {
        fitted.Lines.resize(static_cast<size_t>(max_lines));
        fitted.Lines.back() = WithEllipsis(fitted.Lines.back(), width, min_font_size, measure);
        fitted.Cut = true;
    }
    return fitted;
}

}
