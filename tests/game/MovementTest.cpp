// Selection, destination markers, the move and its animation, capture, and
// the candidate arrays of each kind in the order they are offered.
#include <gtest/gtest.h>

#include "Assets/Scripts/DestinationMarker.h"
#include "Assets/Scripts/Pieces/Bishop.h"
#include "Assets/Scripts/Pieces/King.h"
#include "Assets/Scripts/Pieces/Knight.h"
#include "Assets/Scripts/Pieces/Move.h"
#include "Assets/Scripts/Pieces/Pawn.h"
#include "Assets/Scripts/Pieces/Queen.h"
#include "Assets/Scripts/Pieces/Rook.h"
#include "ChessGame.h"
#include "Platform/Image.h"

using chesstest::ChessGame;
using duochess::Piece;
using reference::Position;

namespace {
// The log is reached through static calls and not through a game, so lines from earlier steps
// count too until a test clears it.
int Count(std::string_view text) { return duo::Log::Count(text); }
}

TEST(Movement, AMoveToAnEmptySquare)
{
    // The press changes the board, the history and the turn at once, while the pawn's own index
    // and its parent square follow only after the flight. The checks before and after the wait
    // keep these two stages apart.
    ChessGame game;
    Piece* pawn = game.At("e2");
    game.Select("e2");
    EXPECT_EQ(game.Marked(), (std::vector<std::string> {"e3", "e4"}));
    EXPECT_EQ(game.Object("SelectedBkgr").Parent(), &game.SquareObject("e2"));
    EXPECT_EQ(game.Object("SelectedBkgr").ChildIndex(), 0);
    // Clearing here leaves only the lines of the press itself, so the single Diselect counted
    // below must come from the move.
    duo::Log::Clear();
    // Squares are numbered by rows from a1, as row * 8 + column with both from zero: e4 is 3 * 8 +
    // 4 = 28 and e2 is 12.
    game.board().SquareAt(28)->OnPress->Press();

    auto& history = *game.board().MoveList;
    ASSERT_EQ(history.Count(), 1);
    EXPECT_EQ(history.Top()->PreviousPosition, 12);
    EXPECT_EQ(history.Top()->Piece.Get(), pawn);
    EXPECT_FALSE(history.Top()->TakenPiece);
    EXPECT_EQ(game.board().Turn, 1);
    EXPECT_EQ(pawn->MoveNumber, 1);
    EXPECT_EQ(Count("Diselect"), 1);
    EXPECT_TRUE(game.Marked().empty());
    // A listener left on a square would let a later press act on the selection that this move has
    // finished.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(game.board().SquareAt(i)->OnPress->PressListenerCount(), 0);
    EXPECT_EQ(game.board().LastMove1->Parent(), &game.SquareObject("e2"));
    EXPECT_EQ(game.board().LastMove2->Parent(), &game.SquareObject("e4"));

    // In flight the references are new while the piece's index is still old.
    EXPECT_EQ(game.board().PieceAt(28), pawn);
    EXPECT_EQ(pawn->Position, 12);
    EXPECT_EQ(pawn->Owner().Parent(), game.Canvas());
    game.Wait(0.3);
    EXPECT_EQ(pawn->Position, 28);
    EXPECT_EQ(pawn->Owner().Parent(), &game.SquareObject("e4"));
    // A zero offset shows that the pawn rests exactly on its new parent and not somewhere along
    // the path.
    EXPECT_EQ(pawn->Owner().LocalPosition, duo::Vec3 {});
}

TEST(Movement, ACaptureParksThePieceAndFillsATray)
{
    ChessGame game;
    game.Play("e2e4 d7d5");
    // Fetched before the capture, because afterwards d5 holds the white pawn.
    Piece* taken = game.At("d5");
    // The two opening moves deselect as well. Without this clear, the first Diselect found could
    // be one of theirs and the order check below would prove nothing.
    duo::Log::Clear();
    game.Play("e4d5");
    auto& history = *game.board().MoveList;
    EXPECT_EQ(history.Top()->TakenPiece.Get(), taken);
    EXPECT_EQ(taken->Owner().Parent(), game.Canvas());
    EXPECT_EQ(taken->Owner().ChildIndex(), 0);
    // The taken pawn keeps the index of the square where it fell, d5 = 4 * 8 + 3 = 35, although it
    // now hangs under the canvas.
    EXPECT_EQ(taken->Position, 35);
    // Captured white pieces are written left of the bar and black ones right of it, so one taken
    // black pawn leaves the left side empty.
    EXPECT_EQ(game.Dump()["trays"], "| p");
    const auto& log = duo::Log::Entries();
    auto diselect = std::find_if(log.begin(), log.end(), [](auto& e) { return e.Text == "Diselect"; });
    auto remembered = std::find_if(log.begin(), log.end(), [](auto& e) {
        return e.Text == "Taken piece, remembering for eventual reverse" && e.Level == duo::LogLevel::Warning;
    });
    // This has to be settled before the comparison: a missing warning would give the end iterator,
    // and a found Diselect would then pass as earlier. A missing Diselect fails the comparison by
    // itself, since the end is not before a found entry.
    ASSERT_NE(remembered, log.end());
    EXPECT_LT(diselect, remembered);
}

TEST(Movement, ANewSelectionReplacesTheOld)
{
    ChessGame game;
    game.Select("e2");
    game.Select("g1");
    EXPECT_EQ(game.Marked(), (std::vector<std::string> {"f3", "h3"}));
    EXPECT_EQ(game.Object("SelectedBkgr").Parent(), &game.SquareObject("g1"));
    // e4 was marked for the pawn only: pressing it now does nothing.
    game.Press("Board/Square28");
    EXPECT_EQ(game.board().Turn, 0);
    EXPECT_EQ(game.board().MoveList->Count(), 0);
    // f3 is 2 * 8 + 5 = 21, one of the knight's two squares, so the refused press on e4 has left
    // the current selection usable.
    game.Press("Board/Square21");
    EXPECT_EQ(game.board().Turn, 1);
}

TEST(Movement, DestinationMarkersRingAPieceThatCanBeTaken)
{
    ChessGame game;
    game.Play("e2e4 d7d5");
    game.Select("e4");
    auto* take = game.SquareObject("d5").FindChild("SelectedIcon");
    auto* step = game.SquareObject("e5").FindChild("SelectedIcon");
    ASSERT_TRUE(take && step);
    auto* ring = take->Get<duochess::DestinationMarker>();
    auto* dot = step->Get<duochess::DestinationMarker>();
    EXPECT_TRUE(ring->Takes());
    EXPECT_FALSE(dot->Takes());
    EXPECT_EQ(take->Get<duo::Image>()->Picture, ring->RingPicture);
    EXPECT_EQ(step->Get<duo::Image>()->Picture, dot->DotPicture);
    // If both fields held the same picture, the two checks above would pass without telling a ring
    // from a dot.
    EXPECT_NE(ring->RingPicture, ring->DotPicture);
    // The ring has to be the last child of d5, which puts it after the piece that stands there.
    EXPECT_EQ(take->ChildIndex(), game.SquareObject("d5").ChildCount() - 1);
}

// The candidate arrays in the order each kind offers them.
TEST(Candidates, ComeInEachKindsOrder)
{
    {
        ChessGame game(Position::FromPieces("Kh1 Bd4 kh7", 0));
        auto* bishop = dynamic_cast<duochess::Bishop*>(game.At("d4"));
        // From d4, index 27, the rays run by +9, +7, -7 and -9, each from the nearest square
        // outwards: 36 to 63, then 34 to 48, 20 to 6 and 18 to 0.
        EXPECT_EQ(bishop->Candidates(), (std::vector<int> {36, 45, 54, 63, 34, 41, 48, 20, 13, 6, 18, 9, 0}));
    }
    {
        ChessGame game(Position::FromPieces("Ka1 Bh1 ke8", 0));
        auto* bishop = dynamic_cast<duochess::Bishop*>(game.At("h1"));
        // From h1, index 7, only the +7 ray stays on the board. A step of +9 would give 16, which
        // is a3 on the opposite edge, so a ray must stop at the side columns.
        EXPECT_EQ(bishop->Candidates(), (std::vector<int> {14, 21, 28, 35, 42, 49, 56}));
    }
    {
        ChessGame game(Position::FromPieces("Kh2 Ra1 kh8", 0));
        auto* rook = dynamic_cast<duochess::Rook*>(game.At("a1"));
        EXPECT_EQ(rook->Candidates(), (std::vector<int> {8, 16, 24, 32, 40, 48, 56, 1, 2, 3, 4, 5, 6, 7}));
    }
    {
        ChessGame game(Position::FromPieces("Kh2 Qd4 kf8", 0));
        auto* queen = dynamic_cast<duochess::Queen*>(game.At("d4"));
        // The straight rays come first, by +8, +1, -8 and -1, followed by the diagonals in the
        // bishop's order.
        EXPECT_EQ(queen->Candidates(), (std::vector<int> {35, 43, 51, 59, 28, 29, 30, 31, 19, 11, 3, 26, 25, 24, 36, 45,
                                           54, 63, 34, 41, 48, 20, 13, 6, 18, 9, 0}));
    }
    {
        ChessGame game(Position::FromPieces("Ke4 Na1 Nh1 ke8", 0));
        auto* corner = dynamic_cast<duochess::Knight*>(game.At("a1"));
        auto* edge = dynamic_cast<duochess::Knight*>(game.At("h1"));
        // A knight's list has eight fixed places, and 100, outside the squares 0 to 63, fills the
        // place of a jump that leaves the board. From a1 only +10 and +17 remain, in the sixth and
        // eighth places.
        EXPECT_EQ(corner->Candidates(), (std::vector<int> {100, 100, 100, 100, 100, 10, 100, 17}));
        // From h1 the jumps that remain are 7 + 6 = 13 and 7 + 15 = 22, in the fifth and seventh
        // places.
        EXPECT_EQ(edge->Candidates(), (std::vector<int> {100, 100, 100, 100, 13, 100, 22, 100}));
        EXPECT_TRUE(corner->IsChecking(10));
        EXPECT_TRUE(corner->IsChecking(17));
        EXPECT_FALSE(corner->IsChecking(11));
    }
    {
        ChessGame game(Position::FromPieces("Ka1 Pe2 kh8", 0));
        auto* pawn = dynamic_cast<duochess::Pawn*>(game.At("e2"));
        // The single and double steps come first; the last two places are for captures and hold
        // 100 while there is nothing to take.
        EXPECT_EQ(pawn->Candidates(), (std::vector<int> {20, 28, 100, 100}));
        // A pawn attacks f3 even though the square is empty and so not a candidate, while its
        // forward step to e3 is a candidate but no attack.
        EXPECT_TRUE(pawn->IsChecking(21));
        EXPECT_FALSE(pawn->IsChecking(20));
    }
    {
        ChessGame game(Position::FromPieces("Ka1 kh8", 0));
        auto* king = dynamic_cast<duochess::King*>(game.At("a1"));
        EXPECT_EQ(king->Candidates(), (std::vector<int> {8, 9, 100, 1, 100, 100, 100, 100}));
    }
}

TEST(Candidates, WhileInCheckOnlyMovesThatEndIt)
{
    // The king on e1 is checked along column e; the bishop blocks on e4 or e2.
    ChessGame game(Position::FromPieces("Ke1 Bd3 re8 kh8", 0));
    auto* bishop = dynamic_cast<duochess::Bishop*>(game.At("d3"));
    // Of the diagonals from d3, index 19, only 19 + 9 = 28 and 19 - 7 = 12 meet column e, and they
    // keep the usual order of the rays.
    EXPECT_EQ(bishop->Candidates(), (std::vector<int> {28, 12}));
    EXPECT_TRUE(bishop->CanRemoveCheck());
    // A pinned bishop has no move at all and attacks nothing.
    ChessGame pinned(Position::FromPieces("Ke1 Be2 re8 kh8", 0));
    // Each diagonal step from e2 leaves column e and would open the line from the rook on e8 to
    // the king on e1.
    auto* shield = dynamic_cast<duochess::Bishop*>(pinned.At("e2"));
    EXPECT_TRUE(shield->Candidates().empty());
    EXPECT_FALSE(shield->HasValidMove());
    for (int s = 0; s < 64; ++s)
        EXPECT_FALSE(shield->IsChecking(s)) << s;
}

TEST(Movement, NoPieceCanBeSelectedWhileAMoveIsInFlight)
{
    // Black presses at once to take the knight that is still flying to d5:
    // the press is refused, and the capture is made once the knight has landed.
    ChessGame game(Position::FromPieces("Ke1 Nc3 ke8 pe6", 0));
    // Squares 18, 35 and 44 are c3, d5 and e6: the first two presses launch the knight, and the
    // third comes with no wait in between.
    game.Press("Board/Square18");
    game.Press("Board/Square35");
    game.Press("Board/Square44");
    EXPECT_TRUE(game.Marked().empty());
    game.Wait(0.3);
    game.Press("Board/Square44");
    // d5 is offered because the landed knight can be taken there. The pawn has already left its
    // first row, so it has the single step to e5 only.
    EXPECT_EQ(game.Marked(), (std::vector<std::string> {"d5", "e5"}));
    game.Press("Board/Square35");
    game.Wait(0.3);
    EXPECT_EQ(game.Record(), Position::FromPieces("Ke1 ke8 pd5", 2).Text());
    EXPECT_EQ(game.Dump()["trays"], "N |");
}
