#include "Assets/Scripts/PgnText.h"

#include <cstdio>
#include <cstdlib>

namespace duochess {

namespace {

// Readers may stop at a longer line, so none is longer than this.
constexpr size_t LineLimit = 79;

std::string Quoted(const std::string& value)
{
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\')
            out += '\\';
        // A tag is one line.
        out += c == '\n' || c == '\r' ? ' ' : c;
    }
    return out + "\"";
}

void Tag(std::string& out, const char* name, const std::string& value)
{
    out += "[";
    out += name;
    out += ' ';
    out += Quoted(value);
    out += "]\n";
}

int Cell(const PositionRecord& position, int square)
{
    return square >= 0 && square < static_cast<int>(position.Cells.size()) ? position.Cells[static_cast<size_t>(square)] : 0;
}

}

PositionRecord PgnText::InitialPosition()
{
    PositionRecord position;
    position.Cells.assign(PositionRecord::SquareCount, 0);
    const int back_row[8] = {4, 2, 3, 5, 6, 3, 2, 4};
    for (size_t column = 0; column < 8; ++column) {
        position.Cells[column] = back_row[column];
        position.Cells[8 + column] = 1;
        position.Cells[48 + column] = -1;
        position.Cells[56 + column] = -back_row[column];
    }
    return position;
}

bool PgnText::IsInitialPosition(const PositionRecord& position)
{
    return position.Turn == 0 && position.Cells == InitialPosition().Cells;
}

std::string PgnText::Fen(const PositionRecord& position)
{
    static const char Letters[7] = {' ', 'p', 'n', 'b', 'r', 'q', 'k'};
    std::string fen;
    for (int row = 7; row >= 0; --row) {
        int empty = 0;
        for (int column = 0; column < 8; ++column) {
            int code = Cell(position, row * 8 + column);
            if (code == 0 || code < -6 || code > 6) {
                ++empty;
                continue;
            }
            if (empty)
                fen += std::to_string(empty);
            empty = 0;
            char letter = Letters[std::abs(code)];
            fen += code > 0 ? static_cast<char>(letter - 'a' + 'A') : letter;
        }
        if (empty)
            fen += std::to_string(empty);
        if (row > 0)
            fen += '/';
    }
    fen += position.Turn % 2 == 0 ? " w " : " b ";
    std::string castling;
    if (Cell(position, 4) == 6 && Cell(position, 7) == 4)
        castling += 'K';
    if (Cell(position, 4) == 6 && Cell(position, 0) == 4)
        castling += 'Q';
    if (Cell(position, 60) == -6 && Cell(position, 63) == -4)
        castling += 'k';
    if (Cell(position, 60) == -6 && Cell(position, 56) == -4)
        castling += 'q';
    fen += castling.empty() ? "-" : castling;
    fen += " - 0 " + std::to_string(position.Turn / 2 + 1);
    return fen;
}

std::string PgnText::DateTag(int year, int month, int day)
{
    auto part = [](int value, int width, int low, int high) {
        if (value < low || value > high)
            return std::string(static_cast<size_t>(width), '?');
        char text[8];
        std::snprintf(text, sizeof text, "%0*d", width, value);
        return std::string(text);
    };
    return part(year, 4, 0, 9999) + "." + part(month, 2, 1, 12) + "." + part(day, 2, 1, 31);
}

std::string PgnText::Text() const
{
    std::string out;
    Tag(out, "Event", Event);
    Tag(out, "Site", Site);
    Tag(out, "Date", Date);
    Tag(out, "Round", Round);
    Tag(out, "White", White);
    Tag(out, "Black", Black);
    Tag(out, "Result", Result);
    bool set_up = !IsInitialPosition(Start);
    if (set_up) {
        Tag(out, "SetUp", "1");
        Tag(out, "FEN", Fen(Start));
    }
    out += "\n";

    // A move number stays on the line of its move.
    std::vector<std::string> tokens;
    int turn = set_up ? Start.Turn : 0;
    for (size_t i = 0; i < Moves.size(); ++i, ++turn) {
        int number = turn / 2 + 1;
        if (turn % 2 == 0)
            tokens.push_back(std::to_string(number) + ". " + Moves[i]);
        else if (i == 0)
            tokens.push_back(std::to_string(number) + "... " + Moves[i]);
        else
            tokens.push_back(Moves[i]);
    }
    if (!Closing.empty()) {
        // A comment ends at the first closing brace, so the text holds none.
        std::string comment;
        for (char c : Closing)
            comment += c == '}' ? ')' : c;
        // Words of a comment may be wrapped like moves.
        tokens.push_back("{" + comment + "}");
    }
    tokens.push_back(Result);

    std::string line;
    for (const std::string& token : tokens) {
        if (!line.empty() && line.size() + 1 + token.size() > LineLimit) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + token;
    }
    out += line + "\n";
    return out;
}

}
