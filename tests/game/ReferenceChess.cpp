/*
 * Generates chess moves on a plain array of 64 signed codes: the sign is the colour (positive
 * White, negative Black), the magnitude the kind (1 pawn to 6 king), and the index is row times 8
 * plus column, with a1 at 0. LegalMoves gathers candidate moves, makes each on a copy through Play
 * and keeps those after which InCheck finds the mover's king unattacked; castles are added
 * afterwards under conditions of their own. Play returns a new position and leaves its argument
 * alone, so Perft can recurse without taking moves back.
 */
#include "ReferenceChess.h"

#include <algorithm>
#include <cstdlib>

namespace reference {

namespace {

int Row(int s) { return s / 8; }
int Col(int s) { return s % 8; }
bool OnBoard(int row, int col) { return row >= 0 && row < 8 && col >= 0 && col < 8; }
// Serves both as the row direction in which the side's pawns advance and as the sign of its codes,
// so a code times Sign(side) is positive for the side's own pieces.
int Sign(int side) { return side == 0 ? 1 : -1; }
// Meant for an occupied square: code 0 comes out as side 1.
int SideOf(int code) { return code > 0 ? 0 : 1; }

constexpr int KnightJumps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr int KingSteps[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
constexpr int Diagonal[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int Straight[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

}

std::string SquareName(int square) { return {static_cast<char>('a' + Col(square)), static_cast<char>('1' + Row(square))}; }

// Reads the first two characters unchecked, so the name must hold at least two. "e4" gives 3 * 8 +
// 4 = 28.
int ParseSquare(std::string_view name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

Position Position::FromPieces(std::string_view pieces, int turn)
{
    Position p;
    p.Turn = turn;
    size_t i = 0;
    while (i < pieces.size()) {
        // Spaces are skipped one at a time, so entries may be separated by several of them; an
        // entry itself takes exactly three characters.
        if (pieces[i] == ' ') {
            ++i;
            continue;
        }
        char letter = pieces[i];
        int square = ParseSquare(pieces.substr(i + 1, 2));
        // The letter's place in the string plus one is its kind: 'n' is found at 1 and becomes 2,
        // 'k' at 5 becomes 6.
        int kind = static_cast<int>(std::string_view("pnbrqk").find(static_cast<char>(std::tolower(letter)))) + 1;
        p.Cells[static_cast<size_t>(square)] = std::isupper(static_cast<unsigned char>(letter)) ? kind : -kind;
        // A placed piece counts as unmoved wherever it stands. LegalMoves looks at the home
        // squares itself before it offers a castle.
        p.Unmoved[static_cast<size_t>(square)] = true;
        i += 3;
    }
    return p;
}

Position Position::Initial()
{
    return FromPieces("Ra1 Nb1 Bc1 Qd1 Ke1 Bf1 Ng1 Rh1 Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 "
                      "pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7 ra8 nb8 bc8 qd8 ke8 bf8 ng8 rh8",
        0);
}

std::string Position::Text() const
{
    std::string text;
    // The codes need no separators: each is one digit with at most a minus before it, so a black
    // rook followed by a white knight reads "-42".
    for (int code : Cells)
        text += std::to_string(code);
    return text + "%" + std::to_string(Turn);
}

// Looks outward from the square for a piece that could reach it, which works because knight, king
// and sliding moves are the same in both directions. What stands on the square itself is not
// examined, so the answer holds for empty squares too, as castling needs.
bool Attacked(const std::array<int, 64>& cells, int square, int by_side)
{
    int s = Sign(by_side);
    int r = Row(square), c = Col(square);
    auto at = [&](int row, int col) { return cells[static_cast<size_t>(row * 8 + col)]; };
    // A pawn attacks diagonally forward, so it stands one row behind.
    int pawn_row = r - s;
    for (int dc : {-1, 1})
        if (OnBoard(pawn_row, c + dc) && at(pawn_row, c + dc) == s * 1)
            return true;
    for (auto& j : KnightJumps)
        if (OnBoard(r + j[0], c + j[1]) && at(r + j[0], c + j[1]) == s * 2)
            return true;
    for (auto& k : KingSteps)
        if (OnBoard(r + k[0], c + k[1]) && at(r + k[0], c + k[1]) == s * 6)
            return true;
    auto ray = [&](const int (&dirs)[4][2], int kind) {
        for (auto& d : dirs) {
            int rr = r + d[0], cc = c + d[1];
            while (OnBoard(rr, cc)) {
                int v = at(rr, cc);
                if (v != 0) {
                    // The queen, 5, counts on both kinds of line. The first piece met ends the ray
                    // whether it attacks or not, since it shields the square from all that stands
                    // behind it.
                    if (v == s * kind || v == s * 5)
                        return true;
                    break;
                }
                rr += d[0];
                cc += d[1];
            }
        }
        return false;
    };
    return ray(Diagonal, 3) || ray(Straight, 4);
}

bool InCheck(const Position& position, int side)
{
    // Without a king of that side the answer is false, so LegalMoves then filters nothing out.
    for (int s = 0; s < 64; ++s)
        if (position.Cells[static_cast<size_t>(s)] == Sign(side) * 6)
            return Attacked(position.Cells, s, 1 - side);
    return false;
}

// Does not ask whether the move is legal; LegalMoves depends on that to try moves that leave the
// king in check. A capture needs no step of its own, because the arriving piece overwrites the
// taken one.
Position Play(const Position& position, const Move& move)
{
    Position next = position;
    int code = next.Cells[static_cast<size_t>(move.From)];
    next.Cells[static_cast<size_t>(move.From)] = 0;
    next.Cells[static_cast<size_t>(move.To)] = move.Promotion ? Sign(SideOf(code)) * move.Promotion : code;
    next.Unmoved[static_cast<size_t>(move.From)] = false;
    // Cleared for the target as well, so a piece that arrives in a corner is not taken for an
    // unmoved rook.
    next.Unmoved[static_cast<size_t>(move.To)] = false;
    if (move.Castle) {
        // With the king starting on 4, the king-side rook goes from 7 to 5 and the queen-side rook
        // from 0 to 3.
        bool king_side = move.To > move.From;
        int rook_from = king_side ? move.From + 3 : move.From - 4;
        int rook_to = king_side ? move.From + 1 : move.From - 1;
        next.Cells[static_cast<size_t>(rook_to)] = next.Cells[static_cast<size_t>(rook_from)];
        next.Cells[static_cast<size_t>(rook_from)] = 0;
        next.Unmoved[static_cast<size_t>(rook_from)] = false;
    }
    next.Turn += 1;
    return next;
}

std::vector<Move> LegalMoves(const Position& position)
{
    int side = position.Side();
    int s = Sign(side);
    const auto& cells = position.Cells;
    std::vector<Move> pseudo;
    auto empty = [&](int row, int col) { return cells[static_cast<size_t>(row * 8 + col)] == 0; };
    auto enemy = [&](int row, int col) { return cells[static_cast<size_t>(row * 8 + col)] * s < 0; };
    auto add = [&](int from, int row, int col) { pseudo.push_back({from, row * 8 + col}); };

    for (int from = 0; from < 64; ++from) {
        int code = cells[static_cast<size_t>(from)] * s;
        if (code <= 0)
            continue;
        int r = Row(from), c = Col(from);
        switch (code) {
        case 1: {
            int last = side == 0 ? 7 : 0;
            // Shared by steps and captures, so reaching the last row either way yields four moves,
            // one for each kind from knight to queen.
            auto push = [&](int row, int col) {
                if (row == last)
                    for (int kind = 2; kind <= 5; ++kind)
                        pseudo.push_back({from, row * 8 + col, kind});
                else
                    add(from, row, col);
            };
            if (OnBoard(r + s, c) && empty(r + s, c)) {
                push(r + s, c);
                int home = side == 0 ? 1 : 6;
                // Nested under the empty square ahead, so a pawn cannot jump over a piece. From
                // its home row two steps end on row 3 or 4, which is on the board and not the last
                // row, hence add instead of push.
                if (r == home && empty(r + 2 * s, c))
                    add(from, r + 2 * s, c);
            }
            for (int dc : {-1, 1})
                if (OnBoard(r + s, c + dc) && enemy(r + s, c + dc))
                    push(r + s, c + dc);
            break;
        }
        case 2:
            for (auto& j : KnightJumps)
                if (OnBoard(r + j[0], c + j[1]) && (empty(r + j[0], c + j[1]) || enemy(r + j[0], c + j[1])))
                    add(from, r + j[0], c + j[1]);
            break;
        case 6:
            for (auto& k : KingSteps)
                if (OnBoard(r + k[0], c + k[1]) && (empty(r + k[0], c + k[1]) || enemy(r + k[0], c + k[1])))
                    add(from, r + k[0], c + k[1]);
            break;
        // Only 3, 4 and 5 arrive here. The queen takes both branches below and so slides along all
        // eight lines.
        default: {
            auto slide = [&](const int (&dirs)[4][2]) {
                for (auto& d : dirs) {
                    int rr = r + d[0], cc = c + d[1];
                    while (OnBoard(rr, cc)) {
                        if (!empty(rr, cc)) {
                            if (enemy(rr, cc))
                                add(from, rr, cc);
                            break;
                        }
                        add(from, rr, cc);
                        rr += d[0];
                        cc += d[1];
                    }
                }
            };
            if (code == 3 || code == 5)
                slide(Diagonal);
            if (code == 4 || code == 5)
                slide(Straight);
            break;
        }
        }
    }

    std::vector<Move> legal;
    // Judging the position after the move covers pins, blocks, captures of the checking piece and
    // king steps with one rule. A king retreating along the checking line is caught too, since its
    // old square is already empty by then.
    for (const Move& move : pseudo)
        if (!InCheck(Play(position, move), side))
            legal.push_back(move);

    int king = side == 0 ? 4 : 60;
    auto own = [&](int square, int kind) { return cells[static_cast<size_t>(square)] == s * kind; };
    // The king's place is tested first, which keeps the offsets below on its own row. The squares
    // are judged with the king still at home: a slider that would reach them through him already
    // gives check, and this condition refuses that.
    if (own(king, 6) && position.Unmoved[static_cast<size_t>(king)] && !Attacked(cells, king, 1 - side)) {
        bool safe_king_side = !Attacked(cells, king + 1, 1 - side) && !Attacked(cells, king + 2, 1 - side);
        if (own(king + 3, 4) && position.Unmoved[static_cast<size_t>(king + 3)] && cells[static_cast<size_t>(king + 1)] == 0 &&
            cells[static_cast<size_t>(king + 2)] == 0 && safe_king_side)
            legal.push_back({king, king + 2, 0, true});
        bool safe_queen_side = !Attacked(cells, king - 1, 1 - side) && !Attacked(cells, king - 2, 1 - side) &&
            !Attacked(cells, king - 3, 1 - side);
        if (own(king - 4, 4) && position.Unmoved[static_cast<size_t>(king - 4)] && cells[static_cast<size_t>(king - 1)] == 0 &&
            cells[static_cast<size_t>(king - 2)] == 0 && cells[static_cast<size_t>(king - 3)] == 0 && safe_queen_side)
            legal.push_back({king, king - 2, 0, true});
    }
    return legal;
}

std::vector<std::string> LegalMoveNames(const Position& position)
{
    std::vector<std::string> names;
    for (const Move& move : LegalMoves(position))
        names.push_back(SquareName(move.From) + SquareName(move.To));
    // Sorting must come first, because unique removes only neighbours. Four promotions from b7 to
    // a8 become one "b7a8".
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Counts the lines exactly `depth` moves long; a line that ends earlier in mate or stalemate adds
// nothing. The depth must not be negative. Two plies from the initial position give 20 * 20 = 400.
long Perft(const Position& position, int depth)
{
    if (depth == 0)
        return 1;
    long count = 0;
    for (const Move& move : LegalMoves(position))
        count += Perft(Play(position, move), depth - 1);
    return count;
}

}
