// The moves the game offers, compared with an independent generator: a table
// of positions opened from records, random positions, and a perft count from
// the initial position through the game's own selection and undo.
#include <random>

#include <gtest/gtest.h>

#include "Assets/Scripts/Pieces/King.h"
#include "ChessGame.h"
#include "Platform/Image.h"

using chesstest::ChessGame;
using reference::Position;

namespace {

struct Case {
    const char* Name;
    const char* Pieces;
    int Turn;
};

// FromPieces counts each piece as unmoved, so a king and rook on their home squares keep the right
// to castle unless the case itself forbids it. The last number is the turn, whose parity picks the
// side: 0 for White, 1 for Black.
const Case Positions[] = {
    {"lone kings", "Ke1 ke8", 0},
    {"kiwipete", "ra8 ke8 rh8 pa7 pc7 pd7 qe7 pf7 bg7 ba6 nb6 pe6 nf6 pg6 Pd5 Ne5 pb4 Pe4 Nc3 Qf3 ph3 "
                 "Pa2 Pb2 Pc2 Bd2 Be2 Pf2 Pg2 Ph2 Ra1 Ke1 Rh1", 0},
    {"kiwipete, black to move", "ra8 ke8 rh8 pa7 pc7 pd7 qe7 pf7 bg7 ba6 nb6 pe6 nf6 pg6 Pd5 Ne5 pb4 Pe4 Nc3 Qf3 ph3 "
                                "Pa2 Pb2 Pc2 Bd2 Be2 Pf2 Pg2 Ph2 Ra1 Ke1 Rh1", 1},
    {"rook ending with pins", "pc7 pd6 Ka5 Pb5 rh5 Rb4 pf4 kh4 Pe2 Pg2", 0},
    {"promotions and captures both ways", "ra8 ke8 rh8 Pa7 pb7 pc7 pd7 pf7 pg7 ph7 bb6 nf6 bg6 Nh6 na5 Pb5 Ba4 Bb4 "
                                          "Pc4 Pe4 qa3 Nf3 Pa2 pb2 Pd2 Pg2 Ph2 Ra1 Qd1 Rf1 Kg1", 0},
    {"black promotes on row 0", "Ke8 Rf8 pg2 pb2 Nc1 ka4 Bh1", 1},
    {"pinned rook takes its pinner", "Ke1 Re4 re8 kh8", 0},
    {"pinned knight cannot move", "Ke1 Ne4 re8 kh8", 0},
    {"pinned bishop slides along the pin", "Kb1 Bc2 qf5 kh8", 0},
    {"double check leaves only the king", "Ke1 Qd1 Nb1 re8 nd3 kh8", 0},
    {"knight check: capture or step", "Ke1 Bc2 Pd2 Pe2 Pf2 nd3 kh8", 0},
    {"king may not step along the checking line", "Kd4 ra4 kh8", 0},
    {"king may not take a defended piece", "Ke1 qe2 re8 kh8", 0},
    {"kings keep apart", "Ke4 ke6", 0},
    {"no capture en passant", "Ke1 Pe5 pd5 ke8", 0},
    {"pawns at the edges", "Ka1 Ph2 Pa3 pb4 pg3 kh8", 0},
    {"black pawns at the edges", "Ka1 pa7 ph6 Pg5 Pb6 kh8", 1},
    {"black pawn steps to row 0 on every column", "Ke4 pa2 pb2 pc2 pd2 pf2 pg2 ph2 kh8", 1},
    {"blocked double steps", "Ke1 Pa2 na3 Pb2 pb4 Pc2 ke8", 0},
    {"castling both ways", "Ra1 Ke1 Rh1 ra8 ke8 rh8", 0},
    {"castling both ways for black", "Ra1 Ke1 Rh1 ra8 ke8 rh8", 1},
    {"no castle out of check", "Ra1 Ke1 Rh1 re8 kc7", 0},
    {"no castle through an attacked square", "Ra1 Ke1 Rh1 bc4 bh3 kd7", 0},
    {"no castle onto an attacked square", "Ra1 Ke1 Rh1 pf2 kd7", 0},
    {"no queen-side castle with b1 attacked", "Ra1 Ke1 Rh1 nc3 ke8", 0},
    {"castle squares attacked by a king", "Ra1 Ke1 Rh1 ke8 pg2 pc2", 0},
    {"no castle with a piece between", "Ra1 Nb1 Ke1 Bg1 Rh1 ke8", 0},
    {"a king off its home square never castles", "Ra2 Ke2 ke8", 0},
    {"no castle across the board's edge", "Kb2 Rf1 ke8", 0},
    {"stalemate", "Kf7 Qg6 kh8", 1},
    {"checkmate", "Kf7 Qg7 kh8", 1},
    {"stalemate behind pawns", "ka8 Pa7 Pb6 Kc7 Nd4", 1},
    {"only a capture left", "ka8 Pa7 Kc7", 1},
    {"pawn promotes by pushing and by taking", "Pb7 ra8 nc8 Ke1 kh1", 0},
    {"queen in the middle", "Qd4 Ka1 kh8 pb6 Pf6 ng1", 0},
};

// The piece squares of a random position: kings apart, no pawn on a back row,
// and the side that has just moved not in check.
Position RandomPosition(std::mt19937& random)
{
    // Draws whole positions until one passes both tests; a rejected one is thrown away and not
    // repaired.
    for (;;) {
        Position p;
        p.Turn = static_cast<int>(random() % 2);
        std::uniform_int_distribution<int> square(0, 63);
        std::uniform_int_distribution<int> count(2, 12);
        int white_king = square(random);
        int black_king = square(random);
        // Also catches both kings drawn on the same square, where the two differences are 0, so
        // the second king cannot overwrite the first.
        if (std::abs(white_king / 8 - black_king / 8) <= 1 && std::abs(white_king % 8 - black_king % 8) <= 1)
            continue;
        p.Cells[static_cast<size_t>(white_king)] = 6;
        p.Cells[static_cast<size_t>(black_king)] = -6;
        for (int n = count(random); n > 0; --n) {
            int s = square(random);
            int kind = static_cast<int>(random() % 5) + 1;
            // A clash or a pawn on a back row uses up its turn and is not drawn again, so `count`
            // is an upper bound: a draw of 12 may place fewer pieces.
            if (p.Cells[static_cast<size_t>(s)] != 0 || (kind == 1 && (s / 8 == 0 || s / 8 == 7)))
                continue;
            p.Cells[static_cast<size_t>(s)] = random() % 2 ? kind : -kind;
        }
        // The same convention as in FromPieces: kings and rooks that happen to land on their home
        // squares may castle.
        for (int s = 0; s < 64; ++s)
            p.Unmoved[static_cast<size_t>(s)] = p.Cells[static_cast<size_t>(s)] != 0;
        if (!reference::InCheck(p, 1 - p.Side()))
            return p;
    }
}

}

TEST(Rules, OfferedMovesOfTheInitialPositionAreChessMoves)
{
    ChessGame game;
    EXPECT_EQ(game.Moves(), reference::LegalMoveNames(Position::Initial()));
}

TEST(Rules, OfferedMovesMatchATableOfPositions)
{
    for (const Case& c : Positions) {
        Position position = Position::FromPieces(c.Pieces, c.Turn);
        ChessGame game(position);
        // A record that did not open makes the comparison of moves meaningless, so the whole table
        // stops here. A difference in the moves is only noted and the remaining cases still run.
        ASSERT_EQ(game.Record(), position.Text()) << c.Name << ": the record did not open";
        EXPECT_EQ(game.Moves(), reference::LegalMoveNames(position)) << c.Name;
    }
}

TEST(Rules, OfferedMovesMatchInRandomPositions)
{
    // The seed is fixed, so a failure comes back on the next run with the same standard library.
    // The record in the message is enough to open the failing position by itself.
    std::mt19937 random(20240611);
    for (int n = 0; n < 60; ++n) {
        Position position = RandomPosition(random);
        ChessGame game(position);
        ASSERT_EQ(game.Record(), position.Text());
        EXPECT_EQ(game.Moves(), reference::LegalMoveNames(position)) << position.Record();
    }
}

namespace {

// Perft through the game itself: each piece of the side to move is selected
// through its own button, the marked squares are the moves, a move is made by
// pressing the marked square's button, and taken back with the undo button.
class GamePerft {
public:
    // Holds references to the game and to its undo button, so both must outlive this object. The
    // scene has to contain an UndoButton, since the lookup is used without a test.
    explicit GamePerft(ChessGame& game)
        : m_game(game)
        , m_undo(*game.world.FindByName("UndoButton")->Get<duo::Button>())
    {
    }

    // Leaves the game as it found it, because each move made is taken back before the next.
    // Squares are counted, not kinds of promotion, so a promoting pawn would count once where
    // reference::Perft counts four; within three plies of the initial position no pawn gets that
    // far. The depth must be at least 1.
    long Count(int depth)
    {
        auto moves = Offered();
        // The last ply is counted without being made, which saves its frames: Count(2) makes 20
        // moves and adds up 20 answers of 20.
        if (depth == 1)
            return static_cast<long>(moves.size());
        long count = 0;
        for (auto [from, to] : moves) {
            // The rest of `moves` was collected in this position, so an undo that restored
            // anything else would make the later moves and counts wrong.
            std::string before = m_game.Record();
            Make(from, to);
            count += Count(depth - 1);
            m_undo.Press();
            Settle();
            EXPECT_EQ(m_game.Record(), before) << "undo of " << reference::SquareName(from) << reference::SquareName(to);
        }
        return count;
    }

private:
    std::vector<std::pair<int, int>> Offered()
    {
        duochess::Board& board = m_game.board();
        std::vector<std::pair<int, int>> moves;
        for (int i = 0; i < 64; ++i) {
            duochess::Piece* piece = board.PieceAt(i);
            // The colour's number is compared with the turn's parity. A disabled button means that
            // the piece may not be chosen, so the turn gates must have opened before this is
            // called.
            if (!piece || static_cast<int>(piece->Color) != board.Turn % 2 || !piece->Press->Enabled)
                continue;
            // No frame runs between the press and the search, so the marks have to appear within
            // the press itself. Each press must also clear the marks of the piece before, or they
            // would be counted for the wrong piece.
            piece->Press->Press();
            for (int s = 0; s < 64; ++s)
                if (board.Squares[static_cast<size_t>(s)]->FindChild("SelectedIcon"))
                    moves.emplace_back(i, s);
        }
        return moves;
    }

    void Make(int from, int to)
    {
        duochess::Board& board = m_game.board();
        // The first press selects and the second moves. The board is left to settle before
        // returning, so Count can read the next side's pieces at once.
        board.PieceAt(from)->Press->Press();
        board.SquareAt(to)->OnPress->Press();
        Settle();
    }

    // Until the piece has landed and the turn gates have let the side to move
    // in. Frames of 0.3 s, longer than a move's animation, land a piece in one
    // frame: a move must end on its square whatever the frame times.
    void Settle()
    {
        duochess::Board& board = m_game.board();
        // Gives up after 20 frames, 6 seconds of game time, so a board that never settles fails
        // the test instead of hanging it.
        for (int frame = 0; frame < 20; ++frame) {
            m_game.world.RunFrame(0.3);
            if (!board.IsSettled())
                continue;
            // A landed piece is not enough: the side to move must also have an enabled button, or
            // Offered would find nothing. One such button is taken as proof that the gate is open.
            bool gate_open = false;
            for (int i = 0; i < 64; ++i)
                if (duochess::Piece* p = board.PieceAt(i); p && static_cast<int>(p->Color) == board.Turn % 2)
                    gate_open = gate_open || p->Press->Enabled;
            if (gate_open)
                return;
        }
        // FAIL returns from this function alone, which is why it must be void. Count carries on,
        // and the test is marked as failed.
        FAIL() << "the board did not settle";
    }

    ChessGame& m_game;
    duo::Button& m_undo;
};

}

TEST(Rules, PerftFromTheInitialPositionThroughSelectionAndUndo)
{
    // The generator is held to the known count of 8902 first, so a difference further down points
    // at the game.
    ASSERT_EQ(reference::Perft(Position::Initial(), 3), 8902);
    ChessGame game;
    GamePerft perft(game);
    // The three counts share one game, which works because each starts from the initial position
    // that the undos of the one before restored.
    EXPECT_EQ(perft.Count(1), 20);
    EXPECT_EQ(perft.Count(2), 400);
    EXPECT_EQ(perft.Count(3), 8902);
}
