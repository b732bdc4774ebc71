// The kept game in progress: the text it is stored as, and the texts that are
// not taken for a game.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Assets/Scripts/KeptGame.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "ReferenceChess.h"

using duochess::KeptGame;
using duochess::KeptMove;
using reference::Position;

namespace {

const std::string Initial = Position::Initial().Text();

// The position after `move` ("e2e4", "e7e8q", "e1g1"), by the reference rules.
Position After(const Position& position, const std::string& move)
{
    reference::Move played {reference::ParseSquare(move.substr(0, 2)), reference::ParseSquare(move.substr(2, 2))};
    if (move.size() == 5)
        played.Promotion = static_cast<int>(std::string("nbrq").find(move[4])) + 2;
    played.Castle = std::abs(position.Cells[static_cast<size_t>(played.From)]) == 6 && std::abs(played.To - played.From) == 2;
    return reference::Play(position, played);
}

// The game of `moves` (as "e2e4 e7e5") from `start`, with the position the
// reference rules reach as its present one.
std::string GameText(const std::string& moves, const Position& start = Position::Initial())
{
    Position now = start;
    std::string words;
    std::istringstream in(moves);
    for (std::string move; in >> move;) {
        now = After(now, move);
        words += " " + move;
    }
    return "DuoChessGame/1 " + start.Text() + " " + now.Text() + words;
}

}

TEST(KeptGame, KeepsItsKeyApartFromTheSaves)
{
    EXPECT_STREQ(duochess::GameInProgressKey, "GameInProgress");
}

TEST(KeptGame, ReadsBackWhatItWritesWithCastlesPromotionsAndAnOpenChoice)
{
    // A capture, a promotion that captures, both castles and, last, a pawn on
    // its last row still waiting for its choice.
    const std::string moves = "e2e4 d7d5 e4d5 c7c6 d5c6 g8f6 c6b7 b8d7 b7a8q e7e6 g1f3 f8c5 f1e2 e8g8 e1g1 h7h5 a2a4 "
                              "h5h4 a4a5 h4h3 a5a6 h3g2 b2b3 g2f1";
    std::string text = GameText(moves);
    std::string why;
    auto game = KeptGame::Read(text, &why);
    ASSERT_TRUE(game) << why;
    EXPECT_EQ(game->Start.PositionText(), Initial);
    ASSERT_EQ(game->Moves.size(), 24u);
    EXPECT_EQ(game->Moves[8], (KeptMove {49, 56, 5}));
    EXPECT_EQ(game->Moves[13].Text(), "e8g8");
    EXPECT_EQ(game->Now.Turn, 24);
    EXPECT_TRUE(game->IsPromotionOpen());
    EXPECT_EQ(game->Text(), text);

    auto chosen = KeptGame::Read(GameText(moves.substr(0, moves.size() - 4) + "g2f1n"));
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(chosen->IsPromotionOpen());
}

TEST(KeptGame, AGameFromARecordStartsFromItsPosition)
{
    Position start = Position::FromPieces("Ke1 Ra1 Rh1 ke8 ra8", 9);
    auto game = KeptGame::Read(GameText("e8c8 e1g1", start));
    ASSERT_TRUE(game);
    EXPECT_EQ(game->Start.Turn, 9);
    EXPECT_EQ(game->Now.Turn, 11);
    EXPECT_EQ(game->Now.Cells[58], -6);
    EXPECT_EQ(game->Now.Cells[59], -4);
    EXPECT_EQ(game->Now.Cells[56], 0);
    EXPECT_EQ(game->Now.Cells[6], 6);
    EXPECT_EQ(game->Now.Cells[5], 4);
}

TEST(KeptGame, ATextThatIsNotAGameIsNeverTakenForOne)
{
    std::string good = GameText("e2e4 e7e5 g1f3");
    std::string now_after = After(After(After(Position::Initial(), "e2e4"), "e7e5"), "g1f3").Text();
    std::string head = "DuoChessGame/1 " + Initial + " ";
    struct Case {
        std::string Text;
        std::string Why;
    };
    const std::vector<Case> cases {
        {"", "it is not a kept game"},
        {"hello", "it is not a kept game"},
        {"DuoChessGame/2 " + good.substr(15), "another format"},
        {"DuoChessGame/1 " + Initial, "cut short"},
        {head + Initial + " e2e4", "do not lead to its present position"},
        {"DuoChessGame/1 " + Position::FromPieces("Ke1", 0).Text() + " " + Initial, "start is not a position"},
        {head + "garbage " + "e2e4", "present position cannot be read"},
        {head + now_after + " e2e4 e7e5 g1f", "move 3 is not a move"},
        {head + now_after + " e2e4 e7e5 g1g1", "move 3 is not a move"},
        {head + now_after + " e2e4 e7e5 g1f3x", "move 3 is not a move"},
        {head + now_after + " e2e4  e7e5 g1f3", "move 2 is not a move"},
        {good + " ", "move 4 is not a move"},
        // Moves that do not follow: the other side's piece, an empty square,
        // a piece of its own or a king taken, a castle without its rook, a
        // promotion of a piece that is not a pawn arriving.
        {head + now_after + " e7e5 e2e4 g1f3", "move 1 (e7e5) does not follow"},
        {head + now_after + " e3e4 e7e5 g1f3", "move 1 (e3e4) does not follow"},
        {head + now_after + " e1e2 e7e5 g1f3", "move 1 (e1e2) does not follow"},
        {head + now_after + " e1g1 e7e5 g1f3", "move 1 (e1g1) does not follow"},
        {head + now_after + " e2e4q e7e5 g1f3", "move 1 (e2e4q) does not follow"},
        {head + now_after + " e2e4 e7e5 g1f4", "do not lead to its present position"},
        {head + now_after.substr(0, now_after.size() - 1) + "4 e2e4 e7e5 g1f3", "do not lead to its present position"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(KeptGame::Read(c.Text, &why)) << c.Text;
        EXPECT_NE(why.find(c.Why), std::string::npos) << c.Text << ": " << why;
    }
    // A pawn's choice may stay open only on the last move.
    std::string open = GameText("b2b4 a7a5 b4a5 b7b6 a5b6 c8b7 b6c7 b7c6 c7b8 h7h6");
    std::string why;
    EXPECT_FALSE(KeptGame::Read(open, &why));
    EXPECT_NE(why.find("move 9 (c7b8) does not follow"), std::string::npos) << why;
}

// An ended game keeps its result; fields a later game adds are passed over
// wherever they stand after the present position, and the moves around them
// still count.
TEST(KeptGame, ReadsTheFieldsItKnowsAndPassesOverOthers)
{
    std::string mate = GameText("f2f3 e7e5 g2g4 d8h4");
    size_t moves_at = mate.find(" f2f3");
    std::string ended = mate.substr(0, moves_at) + " result=0-1 ending=checkmate" + mate.substr(moves_at);
    auto game = KeptGame::Read(ended);
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(game->Result, "0-1");
    EXPECT_EQ(game->Ending, "checkmate");
    EXPECT_EQ(game->Text(), ended);
    EXPECT_FALSE(KeptGame::Read(mate)->IsFinished());

    std::string later = mate.substr(0, moves_at) + " clock=300000,298500 f2f3 e7e5 flag-2=x g2g4 d8h4 zz=1";
    game = KeptGame::Read(later);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->Moves.size(), 4u);
    EXPECT_FALSE(game->IsFinished());
    // A choice left open is still the last move when fields follow it.
    std::string open = GameText("b2b4 a7a5 b4a5 b7b6 a5b6 c8b7 b6c7 b7c6 c7b8");
    EXPECT_TRUE(KeptGame::Read(open + " clock=1")->IsPromotionOpen());

    for (const char* field : {"result=2-0", "ending=flag", "=1", "Clock=1", "clock=", "a b=1"}) {
        std::string why;
        EXPECT_FALSE(KeptGame::Read(mate + " " + field, &why)) << field;
        EXPECT_FALSE(why.empty()) << field;
    }
}

// The clock goes with the game it timed; one that is not a clock is left
// behind and the game is read without it. A time-out is an ending.
TEST(KeptGame, KeepsItsClockAndATimeOut)
{
    std::string game = GameText("e2e4 e7e5");
    size_t moves_at = game.find(" e2e4");
    std::string timed = game.substr(0, moves_at) + " clock=2,178400,182000,180000/180000,178400/180000" +
        game.substr(moves_at);
    auto read = KeptGame::Read(timed);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Clock, "2,178400,182000,180000/180000,178400/180000");
    EXPECT_EQ(read->Text(), timed);
    EXPECT_EQ(KeptGame::Read(game)->Clock, "");

    for (const char* clock : {"clock=9,1,1", "clock=2,-1,5", "clock=x"}) {
        auto without = KeptGame::Read(game + " " + clock);
        ASSERT_TRUE(without) << clock;
        EXPECT_EQ(without->Clock, "") << clock;
        EXPECT_EQ(without->Moves.size(), 2u) << clock;
    }
    auto out = KeptGame::Read(game + " result=0-1 ending=timeout");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Ending, "timeout");
}

TEST(KeptGame, MoreMovesThanAnyGameAreNotAGame)
{
    // Knights out and back for ever; the moves are sound, there are only too many.
    auto shuffles = [](size_t rounds) {
        std::string cells = Initial.substr(0, Initial.find('%'));
        std::string text = "DuoChessGame/1 " + Initial + " " + cells + "%" + std::to_string(4 * rounds);
        for (size_t k = 0; k < rounds; ++k)
            text += " g1f3 g8f6 f3g1 f6g8";
        return text;
    };
    std::string why;
    EXPECT_TRUE(KeptGame::Read(shuffles(KeptGame::MaxMoves / 4), &why)) << why;
    EXPECT_FALSE(KeptGame::Read(shuffles(KeptGame::MaxMoves / 4 + 1), &why));
    EXPECT_NE(why.find("more than"), std::string::npos) << why;
}
