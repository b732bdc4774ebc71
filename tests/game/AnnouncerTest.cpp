/*
 * Checks the sentences the game announces, first as a plain function and then in a running game.
 * MoveWords is given two boards with their turn counts and must word the single move between them,
 * or return nothing. The other tests drive a game through its squares and buttons and compare the
 * world's last announcement after each step. Only the latest announcement is read, so each check
 * must come before the next action replaces it.
 */
#include <gtest/gtest.h>

#include "Assets/Scripts/Announcer.h"
#include "ChessGame.h"
#include "Platform/Button.h"

using chesstest::ChessGame;
using duochess::Announcer;
using reference::Position;

namespace {
// The turn given to FromPieces is a filler 0, since only the 64 piece codes are kept; MoveWords
// gets its turns separately.
std::vector<int> Cells(const char* pieces)
{
    auto cells = Position::FromPieces(pieces, 0).Cells;
    return {cells.begin(), cells.end()};
}
std::string Said(ChessGame& game) { return game.world.Services().LastAnnouncement(); }
std::string Spoken(ChessGame& game, std::string_view square)
{
    return game.SquareObject(square).Get<duo::Button>()->SpokenText();
}
}

TEST(Announcer, SaysEachKindOfMoveInWords)
{
    struct Case {
        const char* Before;
        int Turn;
        const char* After;
        const char* Words;
    };
    const Case cases[] = {
        {"Ke1 Ng1 ke8", 0, "Ke1 Nf3 ke8", "White knight g1 to f3"},
        {"Ke1 Pe4 pd5 ke8", 0, "Ke1 Pd5 ke8", "White pawn e4 captures black pawn on d5"},
        {"Ke1 ke8 qd8", 1, "Ke1 ke8 qh4", "Black queen d8 to h4"},
        {"Ke1 Rh1 ke8", 0, "Kg1 Rf1 ke8", "White castles king side"},
        {"Ke1 ke8 ra8", 1, "Ke1 kc8 rd8", "Black castles queen side"},
        {"Ke1 Pb7 nc8 ke8", 0, "Ke1 Qc8 ke8", "White pawn b7 captures black knight on c8, becomes a queen"},
        {"Ke1 pa2 ke8", 1, "Ke1 na1 ke8", "Black pawn a2 to a1, becomes a knight"},
        // Not one move: nothing is made up.
        {"Ke1 Ng1 ke8", 0, "Ke1 Nf3 ke7", ""},
        {"Ke1 Ng1 ke8", 0, "Ke1 Ng1 ke8", ""},
    };
    // The turn grows by exactly one, so each pair of boards is offered as a single ply.
    for (const Case& c : cases)
        EXPECT_EQ(Announcer::MoveWords(Cells(c.Before), c.Turn, Cells(c.After), c.Turn + 1), c.Words) << c.Words;
    // The boards are those of the first case, but the turn goes from 0 to 2. Two plies cannot be
    // told as one move, so the answer is empty.
    EXPECT_EQ(Announcer::MoveWords(Cells("Ke1 Ng1 ke8"), 0, Cells("Ke1 Nf3 ke8"), 2), "");
}

TEST(Announcer, SaysTheMoveTheTurnTheCheckAndTheEndAsTheGameGoes)
{
    ChessGame game;
    game.Frames(2);
    EXPECT_EQ(Said(game), "White to move.");
    // Squares count from a1 along each row, so 6 is g1; Square59 below is 7 * 8 + 3, which is d8.
    game.Press("Board/Square6");
    EXPECT_EQ(Said(game), "White knight g1 can go to f3, h3.");
    EXPECT_EQ(Spoken(game, "g1"), "g1, white knight, selected");
    EXPECT_EQ(Spoken(game, "f3"), "f3, can move here");
    game.Play("g1f3");
    game.Frames(3);
    EXPECT_EQ(Said(game), "White knight g1 to f3. Black to move.");
    EXPECT_EQ(Spoken(game, "f3"), "f3, white knight");
    EXPECT_EQ(Spoken(game, "g1"), "g1");
    game.Undo();
    game.Frames(3);
    EXPECT_EQ(Said(game), "Move taken back. White to move.");

    // Fool's mate.
    game.Play("f2f3 e7e5 g2g4");
    game.Press("Board/Square59");
    EXPECT_EQ(Spoken(game, "h4"), "h4, can move here");
    game.Play("d8h4");
    game.Frames(3);
    EXPECT_EQ(Said(game), "Black queen d8 to h4. Checkmate. Black wins!");
}

TEST(Announcer, SaysCheckAndThePromotionChoice)
{
    ChessGame game(Position::FromPieces("Ke1 Pb7 nc8 ke6", 0));
    game.Frames(3);
    game.Play("b7c8");
    EXPECT_EQ(Said(game), "Promotion: choose a queen, rook, bishop or knight (Q, R, B or N).");
    game.Press("Knight0");
    game.Frames(3);
    EXPECT_EQ(Said(game), "White pawn b7 captures black knight on c8, becomes a knight. Black to move.");
    // The king steps to d5 so that the new knight's next move, to b6, attacks it.
    game.Play("e6d5");
    game.Play("c8b6");
    game.Frames(3);
    EXPECT_EQ(Said(game), "White knight c8 to b6. Check. Black to move.");
}

TEST(Announcer, SaysTheEndingsThePlayersChooseAndTheOffersOnTheWay)
{
    ChessGame game;
    game.Play("e2e4");
    game.Frames(3);
    // White can offer here although Black is to move: the button pressed decides who offers, not
    // the turn.
    game.Press("DrawButton");
    EXPECT_EQ(Said(game), "White offers a draw. Black: press Draw to accept, or Decline.");
    game.Press("DeclineButtonBlack");
    EXPECT_EQ(Said(game), "Black declines the draw.");
    game.Press("MovesButtonBlack");
    EXPECT_EQ(Said(game), "Moves: 1 played, the last e4. Black to move.");
    game.Press("MoveListCloseButton");
    game.Press("ResignButtonBlack");
    EXPECT_EQ(Said(game), "Black: press Resign again to resign.");
    game.Press("ResignButtonBlack");
    game.Frames(3);
    EXPECT_EQ(Said(game), "Black resigns. White wins!");

    ChessGame agreed;
    agreed.Frames(3);
    // Black offers first this time, and White's own Draw button accepts.
    agreed.Run("press DrawButtonBlack; press DrawButton");
    agreed.Frames(3);
    EXPECT_EQ(Said(agreed), "Draw agreed.");
}
