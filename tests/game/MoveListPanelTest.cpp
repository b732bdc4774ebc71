// The move list: numbered moves on a card facing whoever asked, scrolled by a
// finger when long, and the export of the game from it.
#include <cstdio>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "Assets/Scripts/MoveListPanel.h"
#include "Assets/Scripts/ScoreSheet.h"
#include "ChessGame.h"
#include "Platform/Device.h"
#include "Platform/Label.h"
#include "Platform/TextFile.h"

using chesstest::ChessGame;
using reference::Position;

namespace {

// The panel's object is hidden while it is closed, so it is looked up among
// the hidden objects too.
duochess::MoveListPanel& Panel(ChessGame& game)
{
    std::vector<duo::SceneObject*> found;
    game.world.FindAllByName("MoveListPanel", found, true);
    // at(0) throws when no object has the name, so a missing panel fails the test instead of
    // reading past an empty vector.
    return *found.at(0)->Get<duochess::MoveListPanel>();
}

// The rows as they show: number, White's move, Black's move.
std::vector<std::string> Rows(ChessGame& game)
{
    auto& panel = Panel(game);
    std::vector<std::string> rows;
    // The three label lists run in parallel, so one index gives the number and both moves of a
    // row.
    for (size_t i = 0; i < panel.Numbers.size(); ++i) {
        std::string row;
        for (auto* label : {panel.Numbers[i].Get(), panel.WhiteMoves[i].Get(), panel.BlackMoves[i].Get()})
            if (!label->Text.empty())
                row += (row.empty() ? "" : " ") + label->Text;
        // Labels left over in a short game are empty and drop out, so the result holds just the
        // rows with text and back() is the last of them.
        if (!row.empty())
            rows.push_back(row);
    }
    return rows;
}

// Stands in for the device during an export: it keeps each file it is handed and answers with
// Reply. A test sets Reply before it presses the button, because the answer is copied out at the
// call.
class KeptExports : public duo::DeviceServices {
public:
    duo::ExportOutcome ExportFile(const duo::ExportedFile& file) override
    {
        Files.push_back(file);
        return Reply;
    }
    std::vector<duo::ExportedFile> Files;
    duo::ExportOutcome Reply;
};

// Knights out and back, over and over: a long game with no end.
const char* KnightDance = "g1f3 g8f6 f3g1 f6g8";

}

TEST(MoveList, ShowsTheMovesNumberedFacingThePlayerWhoAsked)
{
    ChessGame game;
    auto& panel = Panel(game);
    game.Press("MovesButtonBlack");
    EXPECT_TRUE(panel.IsOpen());
    EXPECT_FLOAT_EQ(panel.Card->RotationZ, 180);
    EXPECT_EQ(Rows(game), std::vector<std::string> {"No moves yet"});
    // The button that opened the panel also closes it, whereas the other player's button, pressed
    // while it shows, turns the card and leaves it open.
    game.Press("MovesButtonBlack");
    EXPECT_FALSE(panel.IsOpen());

    game.Play("e2e4 e7e5 g1f3");
    game.Press("MovesButton");
    EXPECT_FLOAT_EQ(panel.Card->RotationZ, 0);
    EXPECT_EQ(Rows(game), (std::vector<std::string> {"1. e4 e5", "2. Nf3"}));
    EXPECT_EQ(panel.T_Summary->Text, "Black to move");
    // While it shows, the board takes no move; the other player may turn it round.
    EXPECT_EQ(game.Dump()["moves"], "");
    game.Press("MovesButtonBlack");
    EXPECT_TRUE(panel.IsOpen());
    EXPECT_FLOAT_EQ(panel.Card->RotationZ, 180);
    game.Press("MoveListCloseButton");
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_FALSE(game.Dump()["moves"].empty());
}

TEST(MoveList, AGameOpenedWithBlackToMoveBeginsItsFirstLineWithBlack)
{
    ChessGame game(Position::FromPieces("Ke1 ke8 pe7 Pd2", 9));
    game.Play("e7e5 d2d4");
    game.Press("MovesButton");
    EXPECT_EQ(Rows(game), (std::vector<std::string> {"5. \u2026 e5", "6. d4"}));
}

// Eight rounds of four moves make 32 moves, two to a line, hence 16 lines. The panel opens at the
// end, so its first line is 16 less the number of rows that fit.
TEST(MoveList, ALongGameShowsItsLastMovesAndAFingerScrollsBackEachWayUp)
{
    ChessGame game;
    for (int i = 0; i < 8; ++i)
        game.Play(KnightDance);
    auto& panel = Panel(game);
    game.Press("MovesButton");
    int rows = static_cast<int>(panel.Numbers.size());
    ASSERT_EQ(panel.LineCount(), 16);
    EXPECT_EQ(panel.FirstLine(), 16 - rows);
    EXPECT_EQ(Rows(game).back(), "16. Ng1 Ng8");
    EXPECT_TRUE(panel.ScrollTrack->IsShownLocally());
    // White's finger down the card brings the earlier moves back.
    game.Run("drag MoveListCard 0 -250");
    // A drag of 250 units goes back four lines.
    EXPECT_EQ(panel.FirstLine(), 16 - rows - 4);
    game.Run("drag MoveListCard 0 -2000");
    EXPECT_EQ(panel.FirstLine(), 0);
    EXPECT_EQ(Rows(game).front(), "1. Nf3 Nf6");
    // For Black the card is turned round, and so is the finger.
    game.Press("MovesButtonBlack");
    // Turning the card to Black shows the last moves again, whatever had been scrolled to before.
    EXPECT_EQ(panel.FirstLine(), 16 - rows);
    game.Run("drag MoveListCard 0 250");
    EXPECT_EQ(panel.FirstLine(), 16 - rows - 4);
}

TEST(MoveList, ExportsTheGameAndSaysWhereItWent)
{
    ChessGame game;
    KeptExports device;
    // The world is given a pointer to a local object. It is declared after the game and so
    // destroyed before it, which is why the test ends by setting the device back to null.
    game.world.SetDevice(&device);
    game.Play("e2e4 e7e5");
    game.Press("MovesButton");
    device.Reply.Result = duo::ExportOutcome::Kind::Saved;
    device.Reply.Path = "/home/player/Documents/duochess-2025-03-09-1405.pgn";
    device.Reply.Copied = true;
    game.Press("ExportButton");
    game.Frames(1);
    ASSERT_EQ(device.Files.size(), 1u);
    const duo::ExportedFile& file = device.Files[0];
    EXPECT_EQ(file.Text, game.world.FindInScene<duochess::ScoreSheet>()->Pgn().Text());
    // The asterisk is how PGN marks a game without a result.
    EXPECT_NE(file.Text.find("\n1. e4 e5 *\n"), std::string::npos);
    EXPECT_EQ(file.MediaType, "application/x-chess-pgn");
    EXPECT_EQ(file.FileName.substr(0, 9), "duochess-");
    // Just the two ends of the name are compared, and the part between them is left open.
    EXPECT_EQ(file.FileName.substr(file.FileName.size() - 4), ".pgn");
    EXPECT_TRUE(duo::IsPlainFileName(file.FileName));
    // The message splits the path of the reply at its last slash into name and folder, and
    // mentions the clipboard because Copied is set.
    EXPECT_EQ(Panel(game).T_Status->Text,
        "Saved as duochess-2025-03-09-1405.pgn in /home/player/Documents, and copied to the clipboard");

    device.Reply = duo::ExportOutcome::Failure("the disk is full");
    game.Press("ExportButton");
    game.Frames(1);
    // The reason given by the device is shown word for word after the colon.
    EXPECT_EQ(Panel(game).T_Status->Text, "Not exported: the disk is full");
    game.world.SetDevice(nullptr);
}

// Seven moves end in mate on f7, White's fourth, so the text must carry the result both in its tag
// and after the last move.
TEST(MoveList, TheRunnersExportWritesWhatTheButtonWould)
{
    ChessGame game;
    game.Play("e2e4 e7e5 d1h5 b8c6 f1c4 g8f6 h5f7");
    std::string path = testing::TempDir() + "duochess-runner-export.pgn";
    game.Run("export " + path);
    std::ifstream in(path);
    // Stream buffer iterators keep spaces and line breaks, which the exact comparison with the
    // score sheet needs.
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, game.world.FindInScene<duochess::ScoreSheet>()->Pgn().Text());
    EXPECT_NE(text.find("[Result \"1-0\"]"), std::string::npos);
    EXPECT_NE(text.find("4. Qxf7# 1-0\n"), std::string::npos) << text;
    std::remove(path.c_str());
    // A folder cannot be written as a file, and the command without a path has nowhere to write;
    // both must raise an error.
    EXPECT_THROW(game.Run("export " + testing::TempDir()), duo::RunnerError);
    EXPECT_THROW(game.Run("export"), duo::RunnerError);
}
