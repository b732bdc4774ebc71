// The headless runner's chess: the step `move FROMTO` that plays a move as a
// player's two taps would, `export FILE` that writes the game's PGN where the
// export would hand it to the player, and the game scene's lines of `dump`.
#include "Assets/Scenes/ChessRunnerSteps.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/CapturedPieces.h"
#include "Assets/Scripts/ChessClock.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KeptGame.h"
#include "Assets/Scripts/MoveListPanel.h"
#include "Assets/Scripts/Notation.h"
#include "Assets/Scripts/Piece.h"
#include "Assets/Scripts/Pieces/King.h"
#include "Assets/Scripts/Pieces/Move.h"
#include "Assets/Scripts/Pieces/Pawn.h"
#include "Assets/Scripts/ScoreSheet.h"
#include "Platform/FileExport.h"
#include "Platform/Button.h"
#include "Platform/Image.h"
#include "Platform/Label.h"
#include "Platform/Runner.h"
#include "Platform/World.h"

namespace duochess {

namespace {

using duo::SceneObject;

constexpr int SettleFrameLimit = 600;

Board* ActiveBoard(duo::Runner& runner) { return runner.GameWorld().FindInScene<Board>(); }

bool PanelShows(Board& board) { return board.PawnEvolveHolder && board.PawnEvolveHolder->IsShownLocally(); }

// Settled as a player sees it: nothing moves, every piece and both kings'
// watches have started, and a promotion, if any, shows its panel.
bool RunnerSettled(Board& board)
{
    if (board.IsAddingSavedPieces)
        return false;
    for (int i = 0; i < board.SquareCount(); ++i) {
        Piece* p = board.PieceAt(i);
        if (!p)
            continue;
        if (!p->IsBound || !p->IsSetUp || p->IsMoving)
            return false;
        if (auto* king = dynamic_cast<King*>(p); king && king->WatchSteps == 0)
            return false;
    }
    return PanelShows(board) || !board.IsPromotionPending();
}

Board& Settle(duo::Runner& runner)
{
    // The board is looked up again only when a scene has been loaded.
    Board* board = nullptr;
    long loads = -1;
    for (int frame = 0;; ++frame) {
        if (loads != runner.GameWorld().ScenesOpened()) {
            loads = runner.GameWorld().ScenesOpened();
            board = ActiveBoard(runner);
        }
        if (!board)
            throw duo::RunnerError("the game scene is not open");
        if (RunnerSettled(*board))
            return *board;
        if (frame == SettleFrameLimit)
            throw duo::RunnerError("the board did not settle within ten seconds");
        runner.Frames(1);
    }
}

// A piece its turn gate lets a player press.
bool Enabled(Piece& piece)
{
    auto* image = piece.Get<duo::Image>();
    return piece.Press && piece.Press->Enabled && image && image->ReceivesPresses &&
        piece.Owner().IsShown();
}

// Enabled, and the topmost press target at its centre: no panel or screen
// lies over it.
bool Pressable(Piece& piece)
{
    duo::World* world = piece.Owner().OwnerWorld();
    return Enabled(piece) && world && world->PressTargetAt(duo::Runner::CentreOf(piece.Owner())) == &piece.Owner();
}

// Whether a panel or screen covers the board: the promotion panel, an end
// screen, the save panel.
bool BoardCovered(duo::Runner& runner, Board& board)
{
    if (board.PawnEvolveHolder && board.PawnEvolveHolder->IsShownLocally())
        return true;
    auto* manager = runner.GameWorld().FindInScene<GameManager>();
    if (!manager)
        return false;
    for (SceneObject* cover : {manager->EndScreen.Get(), manager->StaleMateScreen.Get(), manager->SavePanel.Get(),
             manager->ResignScreen.Get(), manager->DrawScreen.Get(), manager->TimeOutScreen.Get()})
        if (cover && cover->IsShown())
            return true;
    auto* list = runner.GameWorld().FindInScene<MoveListPanel>();
    return list && list->IsOpen();
}

std::vector<int> MarkedSquares(Board& board)
{
    std::vector<int> marked;
    for (int i = 0; i < board.SquareCount(); ++i)
        if (SceneObject* square = board.Squares[static_cast<size_t>(i)].Get(); square && square->FindChild("SelectedIcon"))
            marked.push_back(i);
    return marked;
}

// The board of the scene that was open when a step began, after frames have
// run; a step that finds another scene open stops there, so that it never
// follows an object of a scene that has gone.
Board& StillOpen(duo::Runner& runner, long scene, const std::string& step)
{
    Board* board = runner.GameWorld().ScenesOpened() == scene ? ActiveBoard(runner) : nullptr;
    if (!board)
        throw duo::RunnerError(step + ": the game scene was closed meanwhile");
    return *board;
}

// A quick tap, as a finger gives one: down and up reach the game within one
// frame and go through the same input routing as any press.
void Tap(duo::Runner& runner, const SceneObject& object)
{
    duo::Vec2 centre = duo::Runner::CentreOf(object);
    runner.GameWorld().PointerDown(centre);
    runner.GameWorld().PointerUp(centre);
    runner.Frames(1);
}

// The squares the piece's own press marks. The press is the one a tap sets
// off, made directly and with no frame run, so that reading the squares lets
// no time pass and nothing else happen meanwhile.
std::vector<int> PressAndRead(Board& board, Piece& piece)
{
    board.ClearSelection();
    piece.Press->Press();
    return MarkedSquares(board);
}

// The piece that shows as selected, if any: the selection's background lies
// on its square.
Piece* SelectedPiece(duo::Runner& runner, Board& board)
{
    SceneObject* background = runner.GameWorld().FindByName("SelectedBkgr");
    SceneObject* square = background ? background->Parent() : nullptr;
    for (int i = 0; square && i < board.SquareCount(); ++i)
        if (board.Squares[static_cast<size_t>(i)].Get() == square)
            return board.PieceAt(i);
    return nullptr;
}

// Every move the side to move is offered, read from each of its pieces' own
// press. No frame runs, so the game is as it was before: no time passes, no
// end screen can come up, and a piece the players had selected is selected
// again at the end.
std::vector<std::string> OfferedMoves(duo::Runner& runner, Board& board)
{
    if (BoardCovered(runner, board))
        return {};
    int side = board.Turn % 2;
    Piece* selected = SelectedPiece(runner, board);
    std::vector<std::string> moves;
    for (int i = 0; i < board.SquareCount(); ++i) {
        Piece* p = board.PieceAt(i);
        if (!p || static_cast<int>(p->Color) != side || !Enabled(*p))
            continue;
        for (int to : PressAndRead(board, *p))
            moves.push_back(Notation::SquareName(i) + Notation::SquareName(to));
    }
    board.ClearSelection();
    if (selected && Enabled(*selected))
        selected->Press->Press();
    std::sort(moves.begin(), moves.end());
    return moves;
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (auto& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

void MoveStep(duo::Runner& runner, std::string_view args)
{
    auto words = duo::SplitWords(args);
    std::string text = words.size() == 1 ? words[0] : "";
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    // Written as a kept game writes its moves.
    std::optional<KeptMove> move = KeptMove::Read(text);
    if (!move)
        throw duo::RunnerError("move takes one move in coordinates, such as e2e4 or e7e8q (promotion to n, b, r or q)");
    int from = move->From, to = move->To;
    auto promotion = static_cast<PieceType>(move->Promotion);

    Board& board = Settle(runner);
    std::string side = ColorName(static_cast<PieceColor>(board.Turn % 2));
    if (board.IsGameOver())
        throw duo::RunnerError("move " + text + ": the game is over");
    if (PanelShows(board))
        throw duo::RunnerError("move " + text + ": the promotion panel waits for a choice");
    Piece* piece = board.PieceAt(from);
    if (!piece || static_cast<int>(piece->Color) != board.Turn % 2)
        throw duo::RunnerError("move " + text + ": no piece of the side to move (" + side + ") stands on " +
                               Notation::SquareName(from));
    if (!Pressable(*piece))
        throw duo::RunnerError("move " + text + ": the piece on " + Notation::SquareName(from) + " cannot be pressed now");
    bool reaches_last_row = piece->Type == PieceType::Pawn && (to / 8 == 7 || to / 8 == 0);
    if (promotion != PieceType::None && !reaches_last_row)
        throw duo::RunnerError("move " + text + ": only a pawn reaching its last row is promoted");

    // The piece is tapped as a player taps it; the frame that takes can end
    // the game (a clock running out), so what follows looks again.
    PieceColor color = piece->Color;
    long scene = runner.GameWorld().ScenesOpened();
    board.ClearSelection();
    Tap(runner, piece->Owner());
    Board& now = StillOpen(runner, scene, "move " + text);
    if (now.IsGameOver())
        throw duo::RunnerError("move " + text + ": the game ended before the move was made");
    std::vector<int> marked = MarkedSquares(now);
    if (std::find(marked.begin(), marked.end(), to) == marked.end()) {
        std::vector<std::string> offered;
        for (int square : marked)
            offered.push_back(Notation::SquareName(from) + Notation::SquareName(square));
        now.ClearSelection();
        throw duo::RunnerError("move " + text + " is not offered; the piece on " + Notation::SquareName(from) +
                               " is offered: " + (offered.empty() ? "nothing" : Joined(offered)));
    }
    SceneObject* target = now.Squares[static_cast<size_t>(to)].Get();
    if (!target || !runner.GameWorld().Input().IsReachable(*target))
        throw duo::RunnerError("move " + text + ": something covers " + Notation::SquareName(to));
    Tap(runner, *target);
    Board& after = Settle(runner);
    if (promotion == PieceType::None)
        return;
    if (!PanelShows(after))
        throw duo::RunnerError("move " + text + ": the promotion panel did not open");
    Tap(runner, runner.Resolve(Pawn::PanelChoiceName(promotion, static_cast<int>(color))));
    Settle(runner);
}

std::string TrayLetters(CapturedPieces& trays, SceneObject* holder, bool white)
{
    static const char Letters[7] = "PNBRQK";
    std::vector<std::string> letters;
    if (!holder)
        return "";
    const auto& pictures = white ? trays.WhitePieces : trays.BlackPieces;
    for (int i = 0; i < holder->ChildCount(); ++i) {
        auto* image = holder->Child(i)->Get<duo::Image>();
        auto found = std::find(pictures.begin(), pictures.end(), image ? image->Picture : nullptr);
        char letter = found == pictures.end() ? '?' : Letters[found - pictures.begin()];
        letters.emplace_back(1, white ? letter : static_cast<char>(std::tolower(letter)));
    }
    return Joined(letters);
}

// Lets the kings' watches look at the settled position once more, so that the
// check markers show what stands on the board now. Returns the board as it
// then is; a scene that closes meanwhile ends the step.
Board& RefreshWatch(duo::Runner& runner, const std::string& step)
{
    Board& board = Settle(runner);
    long scene = runner.GameWorld().ScenesOpened();
    std::vector<std::pair<duo::Ref<King>, long>> kings;
    for (int i = 0; i < board.SquareCount(); ++i)
        if (auto* king = dynamic_cast<King*>(board.PieceAt(i)))
            kings.emplace_back(king, king->WatchSteps);
    for (int frame = 0; frame < SettleFrameLimit; ++frame) {
        if (std::all_of(kings.begin(), kings.end(), [](auto& k) { return !k.first || k.first->WatchSteps > k.second; }))
            break;
        runner.Frames(1);
        StillOpen(runner, scene, step);
    }
    return StillOpen(runner, scene, step);
}

void ChessDump(duo::Runner& runner, std::ostream& out)
{
    if (!ActiveBoard(runner))
        return;
    // The last frames of the dump run here; what follows reads the game as
    // it stands and runs none.
    Board& board = RefreshWatch(runner, "dump");
    std::string clock_line;
    if (auto* clock = runner.GameWorld().FindInScene<ChessClock>(); clock && clock->IsOn())
        clock_line = "clock " + ClockState::Tenths(clock->SecondsLeft(PieceColor::White)) + " " +
            ClockState::Tenths(clock->SecondsLeft(PieceColor::Black)) + "\n";
    out << "turn " << board.Turn << "\n";
    out << "side " << ColorName(static_cast<PieceColor>(board.Turn % 2)) << "\n";
    out << "record " << board.SaveBoard() << "\n";
    const char* check = "none";
    if (runner.GameWorld().FindByName("Checked0"))
        check = "White";
    else if (runner.GameWorld().FindByName("Checked1"))
        check = "Black";
    out << "check " << check << "\n";
    std::string moves = Joined(OfferedMoves(runner, board));
    out << "moves" << (moves.empty() ? "" : " ") << moves << "\n";
    if (auto* trays = runner.GameWorld().FindInScene<CapturedPieces>()) {
        std::string white = TrayLetters(*trays, trays->WPholder.Get(), true);
        std::string black = TrayLetters(*trays, trays->BPholder.Get(), false);
        out << "trays" << (white.empty() ? "" : " ") << white << " |" << (black.empty() ? "" : " ") << black << "\n";
    }
    const char* panel = "none";
    if (PanelShows(board)) {
        SceneObject* white_half = board.PawnEvolveHolder->Child(0);
        panel = white_half && white_half->IsShownLocally() ? "White" : "Black";
    }
    out << "panel " << panel << "\n";
    std::string end = "none";
    if (auto* manager = runner.GameWorld().FindInScene<GameManager>()) {
        if (manager->EndScreen && manager->EndScreen->IsShownLocally())
            end = manager->T_WinnerText ? manager->T_WinnerText->Text : "";
        else if (manager->StaleMateScreen && manager->StaleMateScreen->IsShownLocally())
            end = "stalemate";
        else if (manager->ResignScreen && manager->ResignScreen->IsShownLocally())
            end = manager->T_ResignText ? manager->T_ResignText->Text : "";
        else if (manager->DrawScreen && manager->DrawScreen->IsShownLocally())
            end = "draw";
        else if (manager->TimeOutScreen && manager->TimeOutScreen->IsShownLocally())
            end = manager->Result() == GameResult::Draw ? "draw"
                : manager->T_TimeOutResultText             ? manager->T_TimeOutResultText->Text
                                                           : "";
    }
    out << "end " << end << "\n";
    out << "history " << (board.MoveList ? board.MoveList->Count() : 0) << "\n";
    if (auto* sheet = runner.GameWorld().FindInScene<ScoreSheet>()) {
        std::string san = Joined(sheet->SanMoves());
        out << "san" << (san.empty() ? "" : " ") << san << "\n";
    }
    auto* manager = runner.GameWorld().FindInScene<GameManager>();
    GameResult result = manager ? manager->Result() : GameResult::None;
    out << "result " << (result == GameResult::None ? "none" : GameManager::ResultText(result)) << "\n";
    out << clock_line;
}

// Writes the game's PGN to FILE through the same export the player's button
// uses, with the device's part played by a file of the script's choosing.
void ExportStep(duo::Runner& runner, std::string_view args)
{
    std::string path(args);
    while (!path.empty() && std::isspace(static_cast<unsigned char>(path.back())))
        path.pop_back();
    while (!path.empty() && std::isspace(static_cast<unsigned char>(path.front())))
        path.erase(path.begin());
    if (path.empty())
        throw duo::RunnerError("export takes the file to write, such as export game.pgn");
    // As the dump does, the kings' watches see the settled position first,
    // so that a game that has just ended carries its result.
    RefreshWatch(runner, "export");
    auto* sheet = runner.GameWorld().FindInScene<ScoreSheet>();
    if (!sheet)
        throw duo::RunnerError("export: the game scene is not open");
    duo::World& world = runner.GameWorld();
    duo::DeviceServices* device = world.DeviceInUse();
    duo::FileExport file(path, device);
    world.SetDevice(&file);
    duo::ExportOutcome outcome = sheet->ExportGame();
    world.SetDevice(device);
    if (!outcome.Done())
        throw duo::RunnerError("export: " + outcome.Problem);
}

}

void AddChessRunnerSteps(duo::Runner& runner)
{
    runner.AddStep("move", MoveStep);
    // In the game, the names are those of the settled board: every piece's
    // turn gate has said whether it can be pressed.
    runner.AddStep("names", [](duo::Runner& r, std::string_view args) {
        if (!duo::SplitWords(args).empty())
            throw duo::RunnerError("names takes nothing");
        if (ActiveBoard(r))
            Settle(r);
        r.WriteNames(r.Out());
    });
    runner.AddStep("export", ExportStep);
    runner.AddDump(ChessDump);
}

}
