#include "Assets/Scripts/Notation.h"

#include <algorithm>

namespace duochess {

std::string Notation::SquareName(int square)
{
    return {static_cast<char>('a' + square % 8), static_cast<char>('1' + square / 8)};
}

int Notation::ReadSquare(std::string_view name)
{
    if (name.size() != 2 || name[0] < 'a' || name[0] > 'h' || name[1] < '1' || name[1] > '8')
        return -1;
    return (name[1] - '1') * 8 + (name[0] - 'a');
}

char Notation::PromotionLetter(PieceType kind)
{
    bool promoted = kind == PieceType::Knight || kind == PieceType::Bishop || kind == PieceType::Rook ||
        kind == PieceType::Queen;
    // The letter of the kind in notation, written small.
    return promoted ? static_cast<char>(Letter(kind)[0] - 'A' + 'a') : 0;
}

PieceType Notation::PromotionKind(char letter)
{
    for (PieceType kind : {PieceType::Knight, PieceType::Bishop, PieceType::Rook, PieceType::Queen})
        if (letter != 0 && PromotionLetter(kind) == letter)
            return kind;
    return PieceType::None;
}

std::string Notation::Letter(PieceType kind)
{
    switch (kind) {
    case PieceType::Knight:
        return "N";
    case PieceType::Bishop:
        return "B";
    case PieceType::Rook:
        return "R";
    case PieceType::Queen:
        return "Q";
    case PieceType::King:
        return "K";
    case PieceType::Pawn:
    case PieceType::None:
        break;
    }
    return "";
}

std::string Notation::San() const
{
    std::string text;
    if (Castle != 0) {
        text = Castle > 0 ? "O-O" : "O-O-O";
    } else if (Kind == PieceType::Pawn) {
        // A pawn that takes is named by its file; one that steps needs no name.
        if (Capture)
            text += static_cast<char>('a' + From % 8);
        text += Capture ? "x" : "";
        text += SquareName(To);
        if (Promotion != PieceType::None) {
            text += '=';
            text += Letter(Promotion);
        }
    } else {
        text = Letter(Kind);
        // The file tells the pieces apart when none of the others shares it,
        // else the rank when none shares that, else both.
        if (!Rivals.empty()) {
            bool same_file = std::any_of(Rivals.begin(), Rivals.end(), [&](int r) { return r % 8 == From % 8; });
            bool same_rank = std::any_of(Rivals.begin(), Rivals.end(), [&](int r) { return r / 8 == From / 8; });
            if (!same_file)
                text += static_cast<char>('a' + From % 8);
            else if (!same_rank)
                text += static_cast<char>('1' + From / 8);
            else
                text += SquareName(From);
        }
        text += Capture ? "x" : "";
        text += SquareName(To);
    }
    if (Mate)
        text += "#";
    else if (Check)
        text += "+";
    return text;
}

}
