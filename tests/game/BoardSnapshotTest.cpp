// The integer board and the attack test on it.
#include <gtest/gtest.h>

#include "Assets/Scripts/BoardSnapshot.h"
#include "ChessGame.h"

using duochess::BoardSnapshot;
using duochess::NoSquare;

namespace {
// 64 zeros, one per square from a1 to h8. Zero is an empty square, a positive code a white piece
// and a negative code a black one.
std::vector<int> Empty() { return std::vector<int>(64, 0); }
}

TEST(BoardSnapshot, RaysStopAtTheEdgeAndAtTheFirstPiece)
{
    auto board = Empty();
    board[0] = 4;
    EXPECT_TRUE(BoardSnapshot::DoesRookCheck(board, 0, 7));
    board[7] = 4;
    // From h1 to a2 the number grows by just one, but the row ends between them, so the ray must
    // not wrap round.
    EXPECT_FALSE(BoardSnapshot::DoesRookCheck(board, 7, 8));
    EXPECT_TRUE(BoardSnapshot::DoesBishopCheck(board, 7, 14));
    EXPECT_FALSE(BoardSnapshot::DoesBishopCheck(board, 7, 16));
    EXPECT_FALSE(BoardSnapshot::DoesBishopCheck(board, 7, 0));
    // A piece of either colour ends the ray and is attacked itself.
    for (int blocker : {1, -1}) {
        auto blocked = Empty();
        blocked[0] = 4;
        // The blocker stands on a4: a2 before it and a4 itself are attacked, a5 behind it is not.
        blocked[24] = blocker;
        EXPECT_TRUE(BoardSnapshot::DoesRookCheck(blocked, 0, 8));
        EXPECT_TRUE(BoardSnapshot::DoesRookCheck(blocked, 0, 24));
        EXPECT_FALSE(BoardSnapshot::DoesRookCheck(blocked, 0, 32));
    }
    EXPECT_FALSE(BoardSnapshot::DoesQueenCheck(board, 0, 0));
}

TEST(BoardSnapshot, PawnsKnightsAndKingsAttackTheirSquaresOnly)
{
    std::vector<int> attacked;
    for (int s = 0; s < 64; ++s)
        if (BoardSnapshot::DoesPawnCheck(8, 1, s))
            attacked.push_back(s);
    // A white pawn on a2 attacks b3 only; its other diagonal, 8 + 7 = 15, would wrap to h2.
    EXPECT_EQ(attacked, std::vector<int> {17});
    attacked.clear();
    for (int s = 0; s < 64; ++s)
        if (BoardSnapshot::DoesPawnCheck(8, -1, s))
            attacked.push_back(s);
    EXPECT_EQ(attacked, std::vector<int> {1});
    // From e8 a white pawn has no row ahead, so no square may be reported.
    for (int s = 0; s < 64; ++s)
        EXPECT_FALSE(BoardSnapshot::DoesPawnCheck(60, 1, s)) << s;
    attacked.clear();
    for (int s = 0; s < 64; ++s)
        if (BoardSnapshot::DoesKnightCheck(7, s))
            attacked.push_back(s);
    EXPECT_EQ(attacked, (std::vector<int> {13, 22}));
    attacked.clear();
    for (int s = 0; s < 64; ++s)
        if (BoardSnapshot::DoesKingCheck(Empty(), 0, s))
            attacked.push_back(s);
    EXPECT_EQ(attacked, (std::vector<int> {1, 8, 9}));
}

TEST(BoardSnapshot, TheAttackTestAsksOnlyTheOtherSide)
{
    auto board = Empty();
    board[0] = 4;   // a white rook
    board[63] = -3; // a black bishop
    // The second argument is the side that would suffer the attack: with 1 the white rook counts
    // on a8, with 0 only the black bishop, whose long diagonal reaches b2.
    EXPECT_TRUE(BoardSnapshot::IsSquareInCheck(board, 1, 56));
    EXPECT_FALSE(BoardSnapshot::IsSquareInCheck(board, 0, 56));
    EXPECT_TRUE(BoardSnapshot::IsSquareInCheck(board, 0, 9));
    EXPECT_FALSE(BoardSnapshot::IsSquareInCheck(board, 1, 9));
    EXPECT_EQ(BoardSnapshot::IsValidAttack(64, 8, 0), NoSquare);
    EXPECT_EQ(BoardSnapshot::IsValidMove(board, 0, 0, 0), NoSquare);
    EXPECT_EQ(BoardSnapshot::IsValidMove(board, 1, 0, 1), 1);
}

TEST(BoardSnapshot, SnapshotsCopyTheSquaresWithOneChange)
{
    chesstest::ChessGame game;
    auto* snapshot = game.world.FindInScene<BoardSnapshot>();
    ASSERT_EQ(BoardSnapshot::Instance.Get(), snapshot);
    std::vector<int> initial {4, 2, 3, 5, 6, 3, 2, 4, 1, 1, 1, 1, 1, 1, 1, 1};
    initial.resize(48, 0);
    for (int v : {-1, -1, -1, -1, -1, -1, -1, -1, -4, -2, -3, -5, -6, -3, -2, -4})
        initial.push_back(v);
    // A code of -50 stands for no change, so the copy must equal the start position whichever
    // square is named.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(snapshot->SetSnapShot(-50, i), initial);
    auto changed = snapshot->SetSnapShot(5, 27);
    EXPECT_EQ(changed[27], 5);
    // Square 64 is past the board, so even a real piece code changes nothing.
    EXPECT_EQ(snapshot->SetSnapShot(5, 64), initial);
}

TEST(LegalityFilters, RefuseMovesThatLeaveTheOwnKingAttacked)
{
    // The white knight on e4 shields its king from the rook on e8; the bishop
    // on b4 gives check and the rook on a4 can take it.
    chesstest::ChessGame game(reference::Position::FromPieces("Ke1 Ne4 Ra4 re8 bb4 kh8", 0));
    duochess::Piece* knight = game.At("e4");
    duochess::Piece* rook = game.At("a4");
    EXPECT_EQ(knight->IsValidCheckRemover(NoSquare), NoSquare);
    // On c3 the knight would block the bishop's check but open the e-file to the rook, so the move
    // is still refused.
    EXPECT_EQ(knight->IsValidCheckRemover(reference::ParseSquare("c3")), NoSquare);
    EXPECT_TRUE(knight->IsCheckIfPieceMoves(reference::ParseSquare("c3")));
    // A move that passes the filter comes back as its own square number. Going to a5 is a normal
    // rook move but leaves the bishop's check standing, so it gives NoSquare.
    EXPECT_EQ(rook->IsValidCheckRemover(reference::ParseSquare("b4")), reference::ParseSquare("b4"));
    EXPECT_EQ(rook->IsValidCheckRemover(reference::ParseSquare("a5")), NoSquare);
}
