// A position as it travels between the two scenes and through the preferences
// store, and the one reader and writer of its three text forms:
//   position text     cells%turn               (the board's SaveBoard, the runner's dump)
//   open-game record  cells%turn%name          (what a slot's play button hands the game)
//   slot record       cells%turn%name%theme    (what a save writes into a slot)
// The cells are the 64 piece codes in square order, each written as its
// decimal text with nothing between them ("40-26..."). Every reader keeps
// the same rules for the position, so a slot the menu shows as playable is
// one the game opens.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duochess {

// Why a text is not a record, with what a message about it needs.
struct RecordRefusal {
    enum class Fault {
        FieldCount,         // Count: the fields found
        TurnNotNumber,      // Text: the turn as written; not digits, or beyond every int
        TurnTooLarge,       // Text and Turn: the turn as written and as read
        CellNotCode,        // Count: the cells read before the one that is not a code
        CellEndsInMinus,    // the last cell is a lone "-"
        CellCount,          // Count: the cells found
        KingCount,          // not exactly one king of each colour
        PawnOnEndRow,       // Count: the square of a pawn on row 0 or 7, where no pawn can stand
        TooManyPawns,       // Count: the colour (0 White, 1 Black) with more than eight pawns
        TooManyPieces,      // Count: the colour with more than sixteen pieces
        WaitingKingInCheck, // the side that has just moved left its own king attacked
        EmptyName,
        NameNotText,        // the name is not UTF-8 text
        ThemeNotNumber,     // Text: the theme as written
    };
    Fault Kind = Fault::FieldCount;
    size_t Count = 0;
    std::string Text {};
    int Turn = 0;
};

class PositionRecord {
public:
    static constexpr int SquareCount = 64;
    // Turn counters above this are refused, so that the game can go on
    // counting plies from any record it is handed.
    static constexpr int MaxTurn = 1'000'000'000;

    std::vector<int> Cells;   // piece codes -6..6 in square order
    int Turn = 0;
    std::string Name;
    int ColorTheme = 0;       // as written; -1 when it is beyond every int

    // The readers. A record must hold 64 cells of codes -6 to 6 with exactly
    // one king of each colour, no pawn on the first or last row, at most eight
    // pawns and sixteen pieces of each colour, a turn from 0 to MaxTurn, and
    // must not leave the king of the side that is not to move attacked (that
    // side has just moved, and no move may do that). Each form adds its own
    // field rules: the position text has exactly two fields; the open-game
    // record at least three (the name may be empty, and the game reads
    // nothing after it); the slot record exactly four, with a name of UTF-8
    // text that is not empty and a theme index of decimal digits. Never throws, whatever the text; says in `why`
    // what is wrong with a text that is not a record.
    static std::optional<PositionRecord> ReadPosition(std::string_view text, RecordRefusal* why = nullptr);
    static std::optional<PositionRecord> ReadOpenGame(std::string_view text, RecordRefusal* why = nullptr);
    static std::optional<PositionRecord> ReadSlot(std::string_view text, RecordRefusal* why = nullptr);

    // The pieces of a record's reading, for the board's and the slots' own
    // operations of the same names.
    // The fields of a text split at every "%" (no escaping; empty fields count).
    static std::vector<std::string_view> SplitFields(std::string_view text);
    // A decimal number of digits only; nothing when it is not one or is
    // beyond every int.
    static std::optional<int> ReadNumber(std::string_view text);
    // The piece codes of a cell text, however many; nothing when a character
    // is neither "-" nor a digit, or a code lies outside -6..6 ("-0" too).
    static std::optional<std::vector<int>> ReadCells(std::string_view cells);

    // A saved name as a label shows it: malformed bytes and control
    // characters replaced, and cut to `max_chars` characters with an ellipsis.
    static std::string ShownName(std::string_view name, size_t max_chars);

    // The writers. What they write from a record that follows the rules, the
    // reader of the same form reads back as the same record.
    static std::string CellText(const std::vector<int>& cells);
    std::string PositionText() const;
    std::string OpenGameText() const;
    std::string SlotText() const;
};

}
