// Whole games through the runner: random games checked move by move against an
// independent generator, with moves taken back on the way and the end screen
// that chess calls for; and a classic game from its first move to its mate.
#include <random>

#include <gtest/gtest.h>

#include "ChessGame.h"

using chesstest::ChessGame;
using reference::Position;

namespace {

std::string Name(const reference::Move& move)
{
    std::string name = reference::SquareName(move.From) + reference::SquareName(move.To);
    if (move.Promotion)
        name += "xxnbrq"[move.Promotion];
    return name;
}

void PlayRandomGame(unsigned seed, int plies)
{
    std::mt19937 random(seed);
    ChessGame game;
    std::vector<Position> positions {Position::Initial()};
    for (int ply = 0; ply < plies; ++ply) {
        const Position& position = positions.back();
        auto dump = game.Dump();
        ASSERT_EQ(dump["record"], position.Text()) << "seed " << seed << " ply " << ply;
        ASSERT_EQ(dump["end"], "none") << "seed " << seed << " ply " << ply;
        ASSERT_EQ(chesstest::Words(dump["moves"]), reference::LegalMoveNames(position))
            << "seed " << seed << " ply " << ply << " " << position.Record();
        EXPECT_EQ(dump["check"], reference::InCheck(position, position.Side()) ? (position.Side() ? "Black" : "White") : "none");
        auto moves = reference::LegalMoves(position);
        if (moves.empty()) {
            game.Wait(3);
            std::string expected = !reference::InCheck(position, position.Side()) ? "stalemate"
                : position.Side() == 0                                             ? "Black wins!"
                                                                                   : "White wins!";
            EXPECT_EQ(game.Dump()["end"], expected) << "seed " << seed;
            return;
        }
        // Now and then a move is taken back, and played again differently.
        if (positions.size() > 2 && random() % 7 == 0) {
            game.Undo(random() % 2 ? "UndoButton" : "UndoButtonBlack");
            positions.pop_back();
            ASSERT_EQ(game.Record(), positions.back().Text()) << "undo, seed " << seed << " ply " << ply;
            continue;
        }
        // Captures, castles, promotions and pawn steps are chosen more often,
        // so that games reach them and their ends.
        std::vector<reference::Move> preferred;
        for (auto& move : moves)
            if (move.Promotion || position.Cells[static_cast<size_t>(move.To)] != 0 || move.Castle ||
                (seed % 2 == 0 && std::abs(position.Cells[static_cast<size_t>(move.From)]) == 1))
                preferred.push_back(move);
        auto& pool = !preferred.empty() && random() % 2 ? preferred : moves;
        reference::Move move = pool[random() % pool.size()];
        game.Play(Name(move));
        positions.push_back(reference::Play(position, move));
    }
}

}

class RandomGame : public testing::TestWithParam<unsigned> { };

TEST_P(RandomGame, FollowsTheRules) { PlayRandomGame(GetParam(), 120); }

INSTANTIATE_TEST_SUITE_P(Games, RandomGame, testing::Range(1u, 9u));

TEST(Games, AClassicGameFromItsFirstMoveToItsMate)
{
    ChessGame game;
    game.Play("e2e4 e7e5 g1f3 d7d6 d2d4 c8g4 d4e5 g4f3 d1f3 d6e5 f1c4 g8f6 f3b3 d8e7 b1c3 c7c6 c1g5 b7b5 "
              "c3b5 c6b5 c4b5 b8d7 e1c1 a8d8 d1d7 d8d7 h1d1 e7e6 b5d7 f6d7 b3b8 d7b8 d1d8");
    auto dump = game.Dump();
    EXPECT_EQ(dump["check"], "Black");
    EXPECT_EQ(dump["moves"], "");
    EXPECT_EQ(dump["trays"], "Q B R N P N | p b p p n r");
    EXPECT_EQ(dump["history"], "34");
    EXPECT_EQ(dump["end"], "none");
    game.Wait(2.6);
    EXPECT_EQ(game.Dump()["end"], "White wins!");
}
