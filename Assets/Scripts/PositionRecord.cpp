/*
 * Reads position texts into checked records and writes records back as text. Each reader splits
 * its text at "%" and hands the first two fields to one shared check, which tests the turn, the
 * cells and then the rules of the board. Reading stops at the first rule broken, so a refusal
 * names a single fault even when a text has several. The writers build on one another, each form
 * adding a field to the shorter one, and they rely on assertions instead of refusals.
 */
#include "Assets/Scripts/PositionRecord.h"

#include <algorithm>
#include <cassert>
#include <charconv>

#include "Assets/Scripts/BoardSnapshot.h"
#include "Platform/Utf8.h"

namespace duochess {

namespace {

using Fault = RecordRefusal::Fault;

// Empty text is not a number here. Signs and spaces fail too, which keeps "-5" from reaching a
// parser that would accept it.
bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Returns nullopt so that a reader can record the fault and leave in one statement. A caller that
// passes no `why` gets the same refusal without the detail.
std::nullopt_t Refuse(RecordRefusal* why, RecordRefusal refusal)
{
    if (why)
        *why = std::move(refusal);
    return std::nullopt;
}

// Reads the cells of a cell text into `codes`, as many as there are; false,
// with the fault in `why`, at the first character that does not belong.
bool ScanCells(std::string_view cells, std::vector<int>& codes, RecordRefusal* why)
{
    codes.clear();
    codes.reserve(PositionRecord::SquareCount);
    for (size_t i = 0; i < cells.size(); ++i) {
        int sign = 1;
        // A minus belongs to the digit after it, so the index moves on by one here; the end must
        // be tested before that digit is read.
        if (cells[i] == '-') {
            sign = -1;
            if (++i == cells.size()) {
                Refuse(why, {.Kind = Fault::CellEndsInMinus});
                return false;
            }
        }
        // A black cell is "-" and 1 to 6; "-0" is never written.
        char c = cells[i];
        // The lower bound depends on the sign: "0" is an empty square but "-0" is refused. A
        // second minus fails here as well, since '-' is below '1'.
        if (c < (sign < 0 ? '1' : '0') || c > '6') {
            Refuse(why, {.Kind = Fault::CellNotCode, .Count = codes.size()});
            return false;
        }
        // "40-26" gives 4, 0, -2, 6: five characters but four cells, so a position in the text is
        // not a square number.
        codes.push_back(sign * (c - '0'));
    }
    return true;
}

// The rules every form shares, on its first two fields.
std::optional<PositionRecord> ReadCellsAndTurn(std::string_view cells, std::string_view turn_text, RecordRefusal* why)
{
    auto turn = PositionRecord::ReadNumber(turn_text);
    if (!turn)
        return Refuse(why, {.Kind = Fault::TurnNotNumber, .Text = std::string(turn_text)});
    // 2000000000 fits an int and is refused here with its value; 3000000000 does not fit and was
    // already refused above as no number.
    if (*turn > PositionRecord::MaxTurn)
        return Refuse(why, {.Kind = Fault::TurnTooLarge, .Text = std::string(turn_text), .Turn = *turn});
    PositionRecord record;
    record.Turn = *turn;
    if (!ScanCells(cells, record.Cells, why))
        return std::nullopt;
    const std::vector<int>& codes = record.Cells;
    // ScanCells accepts any number of cells. The count has to be settled before the loop below,
    // which indexes all 64.
    if (codes.size() != PositionRecord::SquareCount)
        return Refuse(why, {.Kind = Fault::CellCount, .Count = codes.size()});
    // The search for the waiting king further down relies on this test: without a king it would
    // yield 64, a square beyond the board.
    if (std::count(codes.begin(), codes.end(), 6) != 1 || std::count(codes.begin(), codes.end(), -6) != 1)
        return Refuse(why, {.Kind = Fault::KingCount});
    // A pawn never stands on the first or the last row: it starts on the
    // second and is promoted on the last.
    for (int square = 0; square < PositionRecord::SquareCount; ++square) {
        int row = square / 8;
        if ((row == 0 || row == 7) && (codes[static_cast<size_t>(square)] == 1 || codes[static_cast<size_t>(square)] == -1))
            return Refuse(why, {.Kind = Fault::PawnOnEndRow, .Count = static_cast<size_t>(square)});
    }
    for (int color = 0; color < 2; ++color) {
        int sign = color == 0 ? 1 : -1;
        auto pawns = std::count(codes.begin(), codes.end(), sign);
        // Multiplying by the sign picks one colour: for Black, -4 * -1 is 4 and counts, while 4 *
        // -1 does not. Pawns and the king are part of this total.
        auto pieces = std::count_if(codes.begin(), codes.end(), [sign](int code) { return code * sign > 0; });
        if (pawns > 8)
            return Refuse(why, {.Kind = Fault::TooManyPawns, .Count = static_cast<size_t>(color)});
        if (pieces > 16)
            return Refuse(why, {.Kind = Fault::TooManyPieces, .Count = static_cast<size_t>(color)});
    }
    // The side that has just moved cannot have left its own king attacked.
    int waiting = record.Turn % 2 == 0 ? -6 : 6;
    // An even turn is White's to move, so at turn 0 the waiting king is Black's, -6; at turn 7 it
    // is White's, 6.
    int waiting_square = static_cast<int>(std::find(codes.begin(), codes.end(), waiting) - codes.begin());
    if (BoardSnapshot::IsSquareInCheck(codes, waiting == 6 ? 0 : 1, waiting_square))
        return Refuse(why, {.Kind = Fault::WaitingKingInCheck});
    return record;
}

}

std::vector<std::string_view> PositionRecord::SplitFields(std::string_view text)
{
    // The fields are views into the caller's text, which must outlive them. There is one field
    // more than there are "%" signs: "a%%b" gives "a", "" and "b", and an empty text gives one
    // empty field.
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('%', start);
        if (end == std::string_view::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::optional<int> PositionRecord::ReadNumber(std::string_view text)
{
    if (!AllDigits(text))
        return std::nullopt;
    int value = 0;
    // With only digits left, what can still fail is the range. Leading zeros are accepted, so
    // "007" is 7.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::vector<int>> PositionRecord::ReadCells(std::string_view cells)
{
    // Without a reason to report and without a count to keep: an empty text gives an empty list,
    // not a refusal.
    std::vector<int> codes;
    if (!ScanCells(cells, codes, nullptr))
        return std::nullopt;
    return codes;
}

std::optional<PositionRecord> PositionRecord::ReadPosition(std::string_view text, RecordRefusal* why)
{
    auto fields = SplitFields(text);
    if (fields.size() != 2)
        return Refuse(why, {.Kind = Fault::FieldCount, .Count = fields.size()});
    return ReadCellsAndTurn(fields[0], fields[1], why);
}

std::optional<PositionRecord> PositionRecord::ReadOpenGame(std::string_view text, RecordRefusal* why)
{
    auto fields = SplitFields(text);
    // A slot record passes this test too; its theme field is then ignored and ColorTheme keeps its
    // default of 0.
    if (fields.size() < 3)
        return Refuse(why, {.Kind = Fault::FieldCount, .Count = fields.size()});
    auto record = ReadCellsAndTurn(fields[0], fields[1], why);
    if (record)
        record->Name = std::string(fields[2]);
    return record;
}

std::optional<PositionRecord> PositionRecord::ReadSlot(std::string_view text, RecordRefusal* why)
{
    auto fields = SplitFields(text);
    if (fields.size() != 4)
        return Refuse(why, {.Kind = Fault::FieldCount, .Count = fields.size()});
    auto record = ReadCellsAndTurn(fields[0], fields[1], why);
    if (!record)
        return std::nullopt;
    // The save refuses an empty name.
    if (fields[2].empty())
        return Refuse(why, {.Kind = Fault::EmptyName});
    // Every name the game saves is typed text; bytes that are not were never
    // written by it.
    if (!duo::IsValidUtf8(fields[2]))
        return Refuse(why, {.Kind = Fault::NameNotText});
    // This asks for digits, not for an int: "99999999999" passes and ends as theme -1, while ""
    // and "-1" are refused.
    if (!AllDigits(fields[3]))
        return Refuse(why, {.Kind = Fault::ThemeNotNumber, .Text = std::string(fields[3])});
    record->Name = std::string(fields[2]);
    // Any number is a readable theme index; the list decides what it shows.
    record->ColorTheme = ReadNumber(fields[3]).value_or(-1);
    return record;
}

std::string PositionRecord::ShownName(std::string_view name, size_t max_chars)
{
    auto codes = duo::DecodeUtf8(name);
    std::string out;
    for (size_t i = 0; i < codes.size(); ++i) {
        // The ellipsis comes only when a further character exists. With a limit of 3, "Ann" stays
        // whole and "Anna" becomes "Ann" and the ellipsis, one character over the limit.
        if (i == max_chars) {
            out += "\u2026";
            break;
        }
        char32_t code = codes[i];
        // Covers the control characters below the space, the delete character and the block from
        // 0x80 to 0x9F; each becomes the replacement character.
        if (code < 0x20 || (code >= 0x7F && code < 0xA0))
            code = 0xFFFD;
        duo::AppendUtf8(out, code);
    }
    return out;
}

std::string PositionRecord::CellText(const std::vector<int>& cells)
{
    std::string text;
    // A cell takes at most two characters, a minus and a digit.
    text.reserve(2 * cells.size());
    for (int code : cells) {
        assert(code >= -6 && code <= 6);
        if (code < 0)
            text += '-';
        text += static_cast<char>('0' + (code < 0 ? -code : code));
    }
    return text;
}

std::string PositionRecord::PositionText() const
{
    return CellText(Cells) + "%" + std::to_string(Turn);
}

std::string PositionRecord::OpenGameText() const
{
    // "%" separates the fields; a name that held one would split.
    assert(Name.find('%') == std::string::npos);
    return PositionText() + "%" + Name;
}

std::string PositionRecord::SlotText() const
{
    // ReadSlot refuses an empty name, and a "%" inside the name would give it a fifth field.
    assert(!Name.empty() && Name.find('%') == std::string::npos);
    return OpenGameText() + "%" + std::to_string(ColorTheme);
}

}
