// The endings the players choose: a resignation that asks before it ends the
// game, a draw offered and accepted, declined or overtaken by a move; and a
// rematch from every end screen. Each played through the runner, for both
// players.
#include <gtest/gtest.h>

#include "Assets/Scripts/DrawOffer.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/ResignControl.h"
#include "Assets/Scripts/ScoreSheet.h"
#include "ChessGame.h"
#include "Platform/Label.h"

using chesstest::ChessGame;
using duochess::GameEnding;
using duochess::GameManager;
using reference::Position;

namespace {

// Looks the manager up on each call, so it finds the one in the scene open now, also after a
// rematch has reopened it. The result is dereferenced unchecked: the game scene must be open.
GameManager& Manager(ChessGame& game) { return *game.world.FindInScene<GameManager>(); }
duochess::DrawOffer& Offer(ChessGame& game) { return *game.world.FindInScene<duochess::DrawOffer>(); }
std::string LabelOf(ChessGame& game, const std::string& button)
{
    return game.runner.Resolve(button).FindChild("Label")->Get<duo::Label>()->Text;
}
// Gives "" both when the band has no notice and when the notice is hidden, so a test can compare
// with "" to say that this player is told nothing.
std::string NoticeOf(ChessGame& game, const std::string& band)
{
    duo::SceneObject* notice = game.runner.Resolve(band).FindChild("DrawNotice");
    return notice && notice->IsShown() ? notice->FindChild("Text")->Get<duo::Label>()->Text : "";
}

// One player's view of the table. Suffix and OtherSuffix complete the button names, as in
// "ResignButton" and "ResignButtonBlack"; Band and OtherBand name where each player's notices
// appear. Resigns and Result are what is expected when this side gives up, so White's row has 0-1.
struct Side {
    const char* Name;
    const char* Suffix;
    const char* Band;
    const char* OtherSuffix;
    const char* OtherBand;
    const char* Resigns;
    const char* Result;
};

// Names the case in the test's name and its messages.
void PrintTo(const Side& c, std::ostream* out) { *out << c.Name; }

const Side Sides[] = {
    {"White", "", "WhiteBand", "Black", "BlackBand", "White resigns", "0-1"},
    {"Black", "Black", "BlackBand", "", "WhiteBand", "Black resigns", "1-0"},
};

class EachSide : public testing::TestWithParam<Side> { };

}

// The first press only turns the label into a question and leaves the game playable; the second
// ends it. It is White's turn after the two moves, so Black's case also shows that a player can
// resign out of turn.
TEST_P(EachSide, ResignsWithASecondPressAndTheOtherSideWins)
{
    const Side& side = GetParam();
    ChessGame game;
    game.Play("e2e4 e7e5");
    std::string button = std::string("ResignButton") + side.Suffix;
    // Counted before the first press, so the later check allows one vibration for both presses
    // together.
    int vibrations = game.world.Vibrations();
    game.Press(button);
    EXPECT_EQ(LabelOf(game, button), "Resign?");
    auto dump = game.Dump();
    EXPECT_EQ(dump["result"], "none");
    EXPECT_EQ(dump["end"], "none");
    EXPECT_FALSE(dump["moves"].empty());

    game.Press(button);
    dump = game.Dump();
    EXPECT_EQ(dump["result"], side.Result);
    // The players ended it, so the screen shows at once, facing each of them.
    EXPECT_EQ(dump["end"], side.Resigns);
    EXPECT_EQ(dump["moves"], "");
    EXPECT_EQ(game.world.Vibrations(), vibrations + 1);
    duo::SceneObject& screen = *Manager(game).ResignScreen;
    for (const char* card : {"WhiteCard", "BlackCard"}) {
        EXPECT_EQ(screen.FindChild(std::string(card) + "/Title")->Get<duo::Label>()->Text, side.Resigns) << card;
        // The winner follows from the result: when White resigns it is 0-1, and both cards say
        // "Black wins!".
        std::string winner = std::string(side.Result) == "1-0" ? "White wins!" : "Black wins!";
        duo::SceneObject* line = screen.FindChild(card)->FindChild(std::string(card) == "WhiteCard" ? "T_WinnerText" : "MirroredText");
        EXPECT_EQ(line->Get<duo::Label>()->Text, winner) << card;
    }
    EXPECT_FLOAT_EQ(screen.FindChild("BlackCard")->RotationZ, 180);
    EXPECT_EQ(Manager(game).Ending(), GameEnding::Resignation);

    // Nothing more happens on the board, and the game's record says how it ended.
    game.Press(button);
    game.Press(std::string("DrawButton") + side.Suffix);
    EXPECT_EQ(game.Dump()["result"], side.Result);
    std::string pgn = game.world.FindInScene<duochess::ScoreSheet>()->Pgn().Text();
    EXPECT_NE(pgn.find(std::string("[Result \"") + side.Result + "\"]"), std::string::npos) << pgn;
    // The reason stands as a comment between the last move and the result, as in "1. e4 e5 {White
    // resigns.} 0-1".
    EXPECT_NE(pgn.find(std::string("1. e4 e5 {") + side.Resigns + ".} " + side.Result + "\n"), std::string::npos) << pgn;
}

// A question that has lapsed must not count as the first of two presses, or a single later touch
// would end the game. Both ways of lapsing are tried on the same button, one after the other.
TEST_P(EachSide, TheResignQuestionLapsesWithTimeOrAMove)
{
    const Side& side = GetParam();
    ChessGame game;
    std::string button = std::string("ResignButton") + side.Suffix;
    game.Press(button);
    game.Wait(3.2);
    EXPECT_EQ(LabelOf(game, button), "Resign");
    game.Press(button);
    game.Play("e2e4");
    EXPECT_EQ(LabelOf(game, button), "Resign");
    // The press after the move asks afresh. Had the earlier question survived e2e4, this would
    // have been its confirmation and the result would no longer be "none".
    game.Press(button);
    EXPECT_EQ(game.Dump()["result"], "none");
    EXPECT_TRUE(game.runner.Resolve(button).Get<duochess::ResignControl>()->IsAsking());
}

// While an offer stands the draw buttons change their meaning: the one who offered can cancel, the
// other can accept or decline. Either side can offer whoever is to move; here it is Black's turn
// in both cases.
TEST_P(EachSide, OffersADrawThatTheOtherAcceptsWithTheirOwnDrawButton)
{
    const Side& side = GetParam();
    ChessGame game;
    game.Play("e2e4");
    game.Press(std::string("DrawButton") + side.Suffix);
    EXPECT_EQ(NoticeOf(game, side.OtherBand), std::string(side.Name) + " offers a draw");
    EXPECT_EQ(LabelOf(game, std::string("DrawButton") + side.OtherSuffix), "Accept");
    EXPECT_TRUE(game.runner.TryResolve(std::string("DeclineButton") + side.OtherSuffix));
    EXPECT_EQ(NoticeOf(game, side.Band).rfind("Draw offered to ", 0), 0u);
    EXPECT_EQ(LabelOf(game, std::string("DrawButton") + side.Suffix), "Cancel");
    EXPECT_EQ(game.Dump()["result"], "none");

    game.Press(std::string("DrawButton") + side.OtherSuffix);
    auto dump = game.Dump();
    EXPECT_EQ(dump["result"], "1/2-1/2");
    EXPECT_EQ(dump["end"], "draw");
    EXPECT_EQ(Manager(game).Ending(), GameEnding::Agreement);
    EXPECT_EQ(NoticeOf(game, side.Band), "");
    EXPECT_EQ(NoticeOf(game, side.OtherBand), "");
}

// Declining clears the offer at once but leaves a message for the player who made it, which is
// gone 2.6 seconds later. The decliner's own button goes back from "Accept" to "Draw".
TEST_P(EachSide, ADeclinedOfferIsToldToTheOneWhoOfferedAndTheGameGoesOn)
{
    const Side& side = GetParam();
    ChessGame game;
    game.Press(std::string("DrawButton") + side.Suffix);
    game.Press(std::string("DeclineButton") + side.OtherSuffix);
    EXPECT_EQ(Offer(game).OfferedBy(), -1);
    std::string other = std::string(side.Name) == "White" ? "Black" : "White";
    EXPECT_EQ(NoticeOf(game, side.Band), other + " declines the draw");
    EXPECT_EQ(NoticeOf(game, side.OtherBand), "");
    EXPECT_EQ(LabelOf(game, std::string("DrawButton") + side.OtherSuffix), "Draw");
    game.Wait(2.6);
    EXPECT_EQ(NoticeOf(game, side.Band), "");
    auto dump = game.Dump();
    EXPECT_EQ(dump["result"], "none");
    EXPECT_FALSE(dump["moves"].empty());
}

// A move by either side ends the offer: e2e4 is White's, and it cancels White's own offer as well
// as Black's.
TEST_P(EachSide, AMoveCancelsTheOffer)
{
    const Side& side = GetParam();
    ChessGame game;
    game.Press(std::string("DrawButton") + side.Suffix);
    game.Play("e2e4");
    EXPECT_EQ(Offer(game).OfferedBy(), -1);
    EXPECT_EQ(NoticeOf(game, side.OtherBand), "");
    // The other player's draw button offers a draw of their own now.
    game.Press(std::string("DrawButton") + side.OtherSuffix);
    // If the old offer had outlived the move, this press would have accepted it and the result
    // would be 1/2-1/2.
    EXPECT_EQ(game.Dump()["result"], "none");
    EXPECT_EQ(NoticeOf(game, side.Band), std::string(side.Name == std::string("White") ? "Black" : "White") + " offers a draw");
    // A move taken back ends an offer too.
    game.Undo();
    EXPECT_EQ(Offer(game).OfferedBy(), -1);
}

// The same button makes and withdraws the offer, so two presses by one player can never agree a
// draw.
TEST_P(EachSide, TakesItsOwnOfferBackWithASecondPress)
{
    const Side& side = GetParam();
    ChessGame game;
    game.Press(std::string("DrawButton") + side.Suffix);
    game.Press(std::string("DrawButton") + side.Suffix);
    EXPECT_EQ(Offer(game).OfferedBy(), -1);
    EXPECT_EQ(NoticeOf(game, side.OtherBand), "");
    EXPECT_EQ(LabelOf(game, std::string("DrawButton") + side.Suffix), "Draw");
}

// Names the instances by side, as in Players/EachSide.AMoveCancelsTheOffer/White. The names have
// to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Players, EachSide, testing::ValuesIn(Sides),
    [](const testing::TestParamInfo<Side>& param) { return std::string(param.param.Name); });

// The result is set by the move itself, while the end screen waits; a resignation, by contrast,
// shows its screen at once. Code that asks whether the game is over must therefore look at the
// result, not at the screen.
TEST(GameEnd, CheckmateAndStalemateHaveTheirResultAtOnceAndTheirScreensLater)
{
    ChessGame mate;
    mate.Play("f2f3 e7e5 g2g4 d8h4");
    auto dump = mate.Dump();
    EXPECT_EQ(dump["result"], "0-1");
    EXPECT_EQ(dump["end"], "none");
    EXPECT_EQ(dump["san"], "f3 e5 g4 Qh4#");
    mate.Wait(2.6);
    EXPECT_EQ(mate.Dump()["end"], "Black wins!");
    EXPECT_EQ(Manager(mate).Ending(), GameEnding::Checkmate);

    // The queen on b6 covers a7, b7 and b8 but not a8, so the black king is not in check and has
    // no move.
    ChessGame stalemate(Position::FromPieces("Ke1 Qb5 ka8", 0));
    stalemate.Play("b5b6");
    EXPECT_EQ(stalemate.Dump()["result"], "1/2-1/2");
    stalemate.Wait(2.6);
    EXPECT_EQ(stalemate.Dump()["end"], "stalemate");
    EXPECT_EQ(Manager(stalemate).Ending(), GameEnding::Stalemate);
    // Neither a resignation nor a draw changes a game that is over.
    stalemate.Press("ResignButtonBlack");
    stalemate.Press("ResignButtonBlack");
    EXPECT_EQ(stalemate.Dump()["result"], "1/2-1/2");
}

namespace {

// One way to finish a game and the button that starts the next. Record holds a piece list for
// Position::FromPieces, not a stored record; Steps is a runner script with its steps separated by
// semicolons.
struct Ending {
    const char* What;
    const char* Record;   // empty for a new game
    const char* Steps;
    const char* Rematch;
};

// Names the case in the test's name and its messages.
void PrintTo(const Ending& c, std::ostream* out) { *out << c.What; }

// Both players' rematch buttons are covered, and both kinds of start. The mate and the stalemate
// wait 3 seconds because their screens, and the buttons on them, come after a delay.
const Ending Endings[] = {
    {"a resignation, White's rematch", "", "move e2e4; press ResignButtonBlack; press ResignButtonBlack", "RematchButton"},
    {"a resignation, Black's rematch", "", "move e2e4; press ResignButton; press ResignButton", "RematchButtonBlack"},
    {"an agreed draw", "", "press DrawButtonBlack; press DrawButton", "RematchButtonBlack"},
    {"a checkmate", "", "move f2f3; move e7e5; move g2g4; move d8h4; wait 3", "RematchButton"},
    {"a stalemate in a game opened from a slot", "Ke1 Qb5 ka8", "move b5b6; wait 3", "RematchButtonBlack"},
    {"a resignation in a game opened from a slot", "Ke1 Qb5 ka8", "press ResignButton; press ResignButton", "RematchButton"},
};

class Rematch : public testing::TestWithParam<Ending> { };

}

// A rematch starts from the initial position even when the finished game came from a slot, unlike
// a restart, which goes back to the position the game was opened on.
TEST_P(Rematch, StartsANewGameFromTheInitialPosition)
{
    const Ending& ending = GetParam();
    std::string record = *ending.Record ? Position::FromPieces(ending.Record, 0).Record() : "";
    ChessGame game(record);
    game.Run(ending.Steps);
    // Stops here if the script did not end the game, since the checks below would then say nothing
    // about a rematch.
    ASSERT_NE(game.Dump()["result"], "none") << ending.What;
    game.Press(ending.Rematch);
    game.Frames(2);
    auto dump = game.Dump();
    EXPECT_EQ(game.world.SceneName(), "Chess");
    EXPECT_EQ(dump["record"], Position::Initial().Text()) << ending.What;
    EXPECT_EQ(dump["result"], "none");
    EXPECT_EQ(dump["end"], "none");
    EXPECT_EQ(dump["san"], "");
    EXPECT_EQ(dump["history"], "0");
    // White still sits at the bottom.
    EXPECT_LT(game.runner.Resolve("UndoButton").LocalToWorld().Apply({0, 0}).y, 0);
    // Restarting now restarts the new game, not the slot's position.
    game.Play("e2e4");
    // For the slot cases this shows that the rematch also replaced the position a restart returns
    // to: it would otherwise bring back Ke1 Qb5 ka8.
    game.Press("RestartButton");
    game.Frames(2);
    EXPECT_EQ(game.Dump()["record"], Position::Initial().Text());
}

// No name generator here: the descriptions contain spaces and commas, which a test name cannot
// have, so the instances are numbered.
INSTANTIATE_TEST_SUITE_P(Endings, Rematch, testing::ValuesIn(Endings));

// Reaches the end screen by an agreed draw, one player offering and the other accepting, with a
// fresh game for each button because pressing it leaves the scene.
TEST(GameEnd, EveryEndScreenOffersTheMenuToBothPlayers)
{
    for (const char* button : {"MenuButton", "MenuButtonBlack"}) {
        ChessGame game;
        // ChessGame registers just the game scene, and leaving for a menu that does not exist is
        // refused, so the test supplies a bare one.
        game.world.RegisterScene("Menu", [](duo::World& w) { w.CreateRoot("MenuCanvas"); });
        game.Run("press DrawButton; press DrawButtonBlack");
        game.Press(button);
        game.Frames(1);
        EXPECT_EQ(game.world.SceneName(), "Menu") << button;
    }
}
