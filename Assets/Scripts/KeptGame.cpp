#include "Assets/Scripts/KeptGame.h"

#include <algorithm>
#include <cstdlib>

#include "Assets/Scripts/ClockState.h"
#include "Assets/Scripts/Notation.h"

namespace duochess {

namespace {

std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

std::nullopt_t Refuse(std::string* why, std::string text)
{
    if (why)
        *why = std::move(text);
    return std::nullopt;
}

int Sign(int code) { return code > 0 ? 1 : code < 0 ? -1 : 0; }

// The results and endings a finished game is kept with.
constexpr std::string_view Results[] = {"1-0", "0-1", "1/2-1/2"};
constexpr std::string_view Endings[] = {"checkmate", "stalemate", "resignation", "agreement", "timeout"};

template <size_t N>
bool IsOneOf(std::string_view word, const std::string_view (&words)[N])
{
    for (std::string_view known : words)
        if (word == known)
            return true;
    return false;
}

bool IsField(std::string_view word) { return word.find('=') != std::string_view::npos; }

// A field's name is lower-case letters, digits and "-"; its value is not
// empty. The fields this game knows are checked; the others are passed over.
bool ReadField(KeptGame& game, std::string_view word, std::string* why)
{
    size_t equals = word.find('=');
    std::string_view name = word.substr(0, equals);
    std::string_view value = word.substr(equals + 1);
    bool name_ok = !name.empty() &&
        std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
    if (!name_ok || value.empty()) {
        if (why)
            *why = "its field \"" + std::string(word.substr(0, 40)) + "\" is not one";
        return false;
    }
    if (name == "result") {
        if (!IsOneOf(value, Results)) {
            if (why)
                *why = "its result (" + std::string(value.substr(0, 40)) + ") is not a game's result";
            return false;
        }
        game.Result = value;
    } else if (name == "ending") {
        if (!IsOneOf(value, Endings)) {
            if (why)
                *why = "its ending (" + std::string(value.substr(0, 40)) + ") is not a game's ending";
            return false;
        }
        game.Ending = value;
    } else if (name == "clock") {
        // The moves matter more than the clock: a clock that cannot be read
        // is left behind, and the game is continued without one.
        if (ClockState::Read(value))
            game.Clock = value;
    }
    return true;
}

}

std::string KeptMove::Text() const
{
    std::string text = Notation::SquareName(From) + Notation::SquareName(To);
    if (char letter = Notation::PromotionLetter(static_cast<PieceType>(Promotion)))
        text += letter;
    return text;
}

std::optional<KeptMove> KeptMove::Read(std::string_view text)
{
    if (text.size() != 4 && text.size() != 5)
        return std::nullopt;
    KeptMove move;
    move.From = Notation::ReadSquare(text.substr(0, 2));
    move.To = Notation::ReadSquare(text.substr(2, 2));
    if (move.From < 0 || move.To < 0 || move.From == move.To)
        return std::nullopt;
    if (text.size() == 5) {
        PieceType kind = Notation::PromotionKind(text[4]);
        if (kind == PieceType::None)
            return std::nullopt;
        move.Promotion = static_cast<int>(kind);
    }
    return move;
}

std::string KeptGame::Text() const
{
    std::string text(Format);
    text += ' ';
    text += Start.PositionText();
    text += ' ';
    text += Now.PositionText();
    if (!Result.empty())
        text += " result=" + Result;
    if (!Ending.empty())
        text += " ending=" + Ending;
    if (!Clock.empty())
        text += " clock=" + Clock;
    for (const KeptMove& move : Moves) {
        text += ' ';
        text += move.Text();
    }
    return text;
}

bool KeptGame::Apply(std::vector<int>& cells, int turn, const KeptMove& move, bool is_last)
{
    if (cells.size() != static_cast<size_t>(PositionRecord::SquareCount))
        return false;
    int mover = cells[static_cast<size_t>(move.From)];
    int sign = turn % 2 == 0 ? 1 : -1;
    if (Sign(mover) != sign)
        return false;
    int standing = cells[static_cast<size_t>(move.To)];
    if (Sign(standing) == sign || std::abs(standing) == 6)
        return false;
    int kind = std::abs(mover);
    bool same_row = move.From / 8 == move.To / 8;
    if (kind == 6 && same_row && std::abs(move.To - move.From) == 2) {
        // A king's two-square step is a castle: the rook jumps over it.
        int rook_from = move.To > move.From ? move.From + 3 : move.From - 4;
        int rook_to = (move.From + move.To) / 2;
        if (rook_from < 0 || rook_from >= PositionRecord::SquareCount || rook_from / 8 != move.From / 8 ||
            cells[static_cast<size_t>(rook_from)] != 4 * sign || standing != 0 ||
            cells[static_cast<size_t>(rook_to)] != 0)
            return false;
        cells[static_cast<size_t>(rook_from)] = 0;
        cells[static_cast<size_t>(rook_to)] = 4 * sign;
    }
    bool arrives = kind == 1 && move.To / 8 == (sign > 0 ? 7 : 0);
    if (move.Promotion != 0 && !arrives)
        return false;
    if (arrives && move.Promotion == 0 && !is_last)
        return false;
    cells[static_cast<size_t>(move.From)] = 0;
    cells[static_cast<size_t>(move.To)] = move.Promotion != 0 ? sign * move.Promotion : mover;
    return true;
}

std::optional<KeptGame> KeptGame::Read(std::string_view text, std::string* why)
{
    auto words = Words(text);
    if (words[0] != Format) {
        if (words[0].starts_with("DuoChessGame/"))
            return Refuse(why, "it was kept in another format (" + std::string(words[0].substr(0, 40)) + ")");
        return Refuse(why, "it is not a kept game");
    }
    if (words.size() < 3)
        return Refuse(why, "it is cut short");
    if (words.size() - 3 > MaxMoves)
        return Refuse(why, "it has more than " + std::to_string(MaxMoves) + " moves");
    KeptGame game;
    RecordRefusal refusal;
    auto start = PositionRecord::ReadPosition(words[1], &refusal);
    if (!start)
        return Refuse(why, "its start is not a position a game reaches");
    game.Start = std::move(*start);

    auto now_fields = PositionRecord::SplitFields(words[2]);
    auto now_cells = now_fields.size() == 2 ? PositionRecord::ReadCells(now_fields[0]) : std::nullopt;
    auto now_turn = now_fields.size() == 2 ? PositionRecord::ReadNumber(now_fields[1]) : std::nullopt;
    if (!now_cells || !now_turn || now_cells->size() != static_cast<size_t>(PositionRecord::SquareCount))
        return Refuse(why, "its present position cannot be read");
    game.Now.Cells = std::move(*now_cells);
    game.Now.Turn = *now_turn;

    size_t last_move = 0;
    for (size_t k = 3; k < words.size(); ++k)
        if (!IsField(words[k]))
            last_move = k;
    std::vector<int> cells = game.Start.Cells;
    int turn = game.Start.Turn;
    for (size_t k = 3; k < words.size(); ++k) {
        if (IsField(words[k])) {
            if (!ReadField(game, words[k], why))
                return std::nullopt;
            continue;
        }
        auto move = KeptMove::Read(words[k]);
        std::string number = std::to_string(game.Moves.size() + 1);
        if (!move)
            return Refuse(why, "its move " + number + " is not a move");
        if (turn >= PositionRecord::MaxTurn || !Apply(cells, turn, *move, k == last_move))
            return Refuse(why, "its move " + number + " (" + move->Text() + ") does not follow from the position before it");
        game.Moves.push_back(*move);
        ++turn;
    }
    if (cells != game.Now.Cells || turn != game.Now.Turn)
        return Refuse(why, "its moves do not lead to its present position");
    // A clock holds the times of the moves made so far; one with the times
    // of more moves than the game has is not this game's, and is left behind
    // as a clock that cannot be read is.
    if (auto clock = game.Clock.empty() ? std::nullopt : ClockState::Read(game.Clock);
        clock && clock->BeforeMoves.size() > game.Moves.size())
        game.Clock.clear();
    return game;
}

bool KeptGame::IsPromotionOpen() const
{
    if (Moves.empty() || Moves.back().Promotion != 0 || Now.Cells.size() != static_cast<size_t>(PositionRecord::SquareCount))
        return false;
    int code = Now.Cells[static_cast<size_t>(Moves.back().To)];
    int row = Moves.back().To / 8;
    return (code == 1 && row == 7) || (code == -1 && row == 0);
}

}
