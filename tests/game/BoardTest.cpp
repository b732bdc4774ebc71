// The board and its squares, and the position record the game scene opens.
#include <gtest/gtest.h>

#include "Assets/Scenes/Themes.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "ChessGame.h"
#include "Platform/Image.h"

using chesstest::ChessGame;
using reference::Position;

namespace {
const std::string InitialText = Position::Initial().Text();
}

TEST(Board, NamesAndColoursItsSquaresWithTheStoredTheme)
{
    ChessGame game("", 2);
    auto& board = game.board();
    ASSERT_EQ(board.SquareCount(), 64);
    const duochess::BoardColors theme = duochess::ThemeColors()[2];
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(board.Squares[static_cast<size_t>(i)]->Name, "Square" + std::to_string(i));
        EXPECT_EQ(board.Squares[static_cast<size_t>(i)]->ChildIndex(), i);
    }
    auto colour = [&](int i) { return board.Squares[static_cast<size_t>(i)]->Get<duo::Image>()->Color; };
    for (int i : {0, 2, 9, 63})
        EXPECT_EQ(colour(i), theme.Sq2) << i;
    for (int i : {1, 7, 8, 56})
        EXPECT_EQ(colour(i), theme.Sq1) << i;
    EXPECT_EQ(board.SelectedColorTheme, 2);
}

TEST(Board, AThemeThatDoesNotExistFallsBackToTheFirst)
{
    ChessGame game("", 99);
    EXPECT_EQ(game.board().SelectedColorTheme, 0);
    EXPECT_EQ(game.board().Squares[0]->Get<duo::Image>()->Color, duochess::ThemeColors()[0].Sq2);
}

TEST(Board, ANewGameKeepsTheScenesPiecesAndTurn)
{
    ChessGame game;
    EXPECT_FALSE(game.board().IsAddingSavedPieces);
    EXPECT_EQ(game.Record(), InitialText);
    // Every square knows its piece once set up, and every piece its square.
    for (int i = 0; i < 64; ++i)
        if (duochess::Piece* p = game.board().PieceAt(i)) {
            EXPECT_EQ(p->Position, i);
            EXPECT_EQ(p->CurrentSquare.Get(), game.board().SquareAt(i));
        }
}

TEST(Board, ARecordSetsTheTurnAndItsPieces)
{
    Position position = Position::FromPieces("Ke1 Qd4 ke8 pa7", 7);
    ChessGame game(position);
    EXPECT_EQ(game.board().Turn, 7);
    EXPECT_EQ(game.Record(), position.Text());
    EXPECT_EQ(game.Dump()["side"], "Black");
    EXPECT_EQ(game.Moves(), reference::LegalMoveNames(position));
    // The position text of kings only after seven plies.
    ChessGame kings(Position::FromPieces("Ke1 ke8", 7));
    EXPECT_EQ(kings.Record(), std::string(4, '0') + "6" + std::string(55, '0') + "-6" + std::string(3, '0') + "%7");
}

TEST(Board, RecordReadersFollowTheFormat)
{
    std::string cells;
    int turn = -1;
    std::string name;
    ASSERT_TRUE(duochess::Board::SplitString("40-26%12%My game%3", cells, turn, name));
    EXPECT_EQ(cells, "40-26");
    EXPECT_EQ(turn, 12);
    EXPECT_EQ(name, "My game");
    EXPECT_TRUE(duochess::Board::SplitString("%0%", cells, turn, name));
    EXPECT_EQ(duochess::Board::StringToIntList("40-26").value(), (std::vector<int> {4, 0, -2, 6}));
    EXPECT_FALSE(duochess::Board::StringToIntList("4x").has_value());
}

TEST(Board, ARecordThatDoesNotFollowTheFormatStartsANewGame)
{
    std::string kings = Position::FromPieces("Ke1 ke8", 0).Text();
    std::string cells = kings.substr(0, kings.find('%'));
    const std::string broken[] = {
        cells,                                        // no turn, no name
        cells + "%0",                                 // no name
        cells + "%-1%x",                              // negative turn
        cells + "%1a%x",                              // turn not decimal
        cells + "% 1%x",                              // turn with a space
        cells + "%99999999999%x",                     // turn too large
        cells + "%2147483647%x",                      // a turn that could not go on counting
        "0" + cells + "%0%x",                         // 65 cells
        cells.substr(1) + "%0%x",                     // 63 cells
        "x" + cells.substr(1) + "%0%x",               // not a digit
        "7" + cells.substr(1) + "%0%x",               // code outside -6..6
        cells.substr(0, 63) + "-%0%x",                // "-" without a digit
        "-0" + cells.substr(1) + "%0%x",              // minus zero
        "6" + cells.substr(1) + "%0%x",               // two white kings
        std::string(63, '0') + "6%0%x",               // no black king
        Position::FromPieces("Ke1 ke8 Re4", 0).Record(), // the side not to move is in check
        "%%",
    };
    for (const std::string& record : broken) {
        ChessGame game(record);
        EXPECT_EQ(game.Record(), InitialText) << record;
        EXPECT_EQ(game.prefs.ReadText(duochess::LoadedLevelKey), record);
        EXPECT_FALSE(game.board().IsAddingSavedPieces);
        bool logged = false;
        for (auto& entry : duo::Log::Entries())
            logged = logged || (entry.Level == duo::LogLevel::Error && entry.Text.find("cannot be read") != std::string::npos);
        EXPECT_TRUE(logged) << record;
    }
}

TEST(Board, ASlotRecordWithItsThemeFieldOpensToo)
{
    Position position = Position::FromPieces("Ke1 ke8 Nc3", 2);
    ChessGame game(position.Text() + "%Name%5");
    EXPECT_EQ(game.Record(), position.Text());
}

TEST(Square, KeepsItsPieceWhenItsOnlyChildIsAMarker)
{
    ChessGame game;
    game.Play("e2e4");
    // e2 now holds only the last-move marker, e4 the pawn and the other marker.
    EXPECT_EQ(game.board().PieceAt(12), nullptr);
    EXPECT_EQ(game.board().LastMove1->Parent(), &game.SquareObject("e2"));
    game.Frames(5);
    EXPECT_EQ(game.board().PieceAt(12), nullptr);
    EXPECT_EQ(game.board().PieceAt(28)->Type, duochess::PieceType::Pawn);
    EXPECT_EQ(game.board().SquareAt(28)->Index(), 29);
}
