// The game scene's own costs: a whole frame in the middle of a game, a press
// on each kind of piece, the kings' checkmate and stalemate tests, the move
// written in notation, opening the scene from a record, and making a sound.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Assets/Scenes/Style.h"
#include "Assets/Scripts/GameKeeper.h"
#include "Assets/Scripts/GameSounds.h"
#include "Assets/Scripts/KeptGame.h"
#include "Assets/Scripts/Pieces/King.h"
#include "Assets/Scripts/ScoreSheet.h"
#include "Platform/FigureRaster.h"
#include "GameFixture.h"

namespace {

using bench::GameWorld;
using bench::RecordOf;
using bench::Require;
using Clock = std::chrono::steady_clock;

// A Giuoco Piano after 25 plies, both sides castled, a few pieces traded;
// Black to move.
constexpr const char* Italian = "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 c2c3 g8f6 d2d3 d7d6 e1g1 e8g8 b1d2 a7a6 a2a4 c8e6 "
                                "c4e6 f7e6 d2b3 c5a7 d1e2 d8e8 c1e3 a7e3 e2e3";

// A well-known busy position with castling open to both sides; White to move.
constexpr const char* Kiwipete = "ra8 ke8 rh8 pa7 pc7 pd7 qe7 pf7 bg7 ba6 nb6 pe6 nf6 pg6 Pd5 Ne5 pb4 Pe4 Nc3 Qf3 ph3 "
                                 "Pa2 Pb2 Pc2 Bd2 Be2 Pf2 Pg2 Ph2 Ra1 Ke1 Rh1";

// A busy position in which the queen on d4 reaches 27 squares; White to move.
constexpr const char* OpenQueen = "Qd4 Kh1 Pa2 Pc2 Pe2 Pg2 Ph2 Pb3 Pf3 Nc1 Nf5 Be1 Ra3 "
                                  "kg8 rd8 rf8 pa7 pb7 pc7 pe7 pf7 pg6 ph7 nb8 bc8 qe8";

// Black is mated on the back rank with most pieces still on the board, so the
// checkmate test asks every black piece whether it can remove the check.
constexpr const char* BackRankMate = "Kg1 Rf1 Re8 Qc2 Nc3 Nf3 Bd3 Bc1 Pa3 Pb2 Pe4 Pf2 Pg2 Ph2 "
                                     "kg8 pf7 pg7 ph7 ra8 nb8 bc8 pa7 pb7 pc6 pd5 qa5 nb4 rd2";

// The measured frames go through one function of their own, so a profiler can
// count them apart from the set-up (callgrind --toggle-collect='*MeasuredFrame*').
[[gnu::noinline]] void MeasuredFrame(duo::World& world, double delta) { world.RunFrame(delta); }

void PlayItalian(GameWorld& game)
{
    std::istringstream moves {std::string(Italian)};
    for (std::string move; moves >> move;)
        game.runner.RunStep("move " + move);
    game.runner.RunStep("dump");
}

// One frame with one fixed step, so both kings' watches run in every frame.
void FrameMidgame(benchmark::State& state)
{
    GameWorld game;
    PlayItalian(game);
    Require(game.board().Turn == 25 && game.board().IsSettled(), "the game did not reach its middle");
    double step = game.world.GameClock().FixedStepSeconds;
    for (auto _ : state)
        MeasuredFrame(game.world, step);
}
BENCHMARK(FrameMidgame);

// Frames as the window runs them, 60 a second: five of every six carry a fixed step.
void FrameMidgameAt60(benchmark::State& state)
{
    GameWorld game;
    PlayItalian(game);
    for (auto _ : state)
        MeasuredFrame(game.world, 1.0 / 60);
}
BENCHMARK(FrameMidgameAt60);

// The list of what a press reaches (the browser's mirrored buttons and the
// runner's `names`), in the middle of a game: a hit test at every button's
// centre.
void ObjectsTakingPresses(benchmark::State& state)
{
    GameWorld game;
    PlayItalian(game);
    size_t count = 0;
    for (auto _ : state) {
        auto found = game.world.Input().ObjectsTakingPresses();
        count = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    Require(count > 64, "the squares are not all in the list");
    state.counters["objects"] = static_cast<double>(count);
}
BENCHMARK(ObjectsTakingPresses);

// A press on a piece as its button delivers it: the kind's selection, the
// selection background, and a destination marker on every square offered.
// Between presses a frame (not timed) frees the markers taken away. The press
// alone is timed, with the steady clock, so no pausing of the benchmark's own
// timers (which read the process's CPU time) falls inside it.
void Select(benchmark::State& state, const char* pieces, int turn, const char* square, int squares)
{
    GameWorld game(RecordOf(pieces, turn));
    duochess::Piece& piece = game.At(square);
    Require(piece.Press && piece.Press->Enabled, "the piece cannot be pressed");
    piece.Press->Press();
    if (game.MarkedSquares() != squares)
        std::fprintf(stderr, "%s marks %d squares, not %d\n", square, game.MarkedSquares(), squares);
    Require(game.MarkedSquares() == squares, "the press did not mark the squares expected");
    for (auto _ : state) {
        auto start = Clock::now();
        piece.Press->Press();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        game.world.RunFrame(1.0 / 60);
    }
    state.counters["squares"] = game.MarkedSquares();
}
BENCHMARK_CAPTURE(Select, Pawn, Kiwipete, 0, "g2", 3)->UseManualTime();
BENCHMARK_CAPTURE(Select, Knight, Kiwipete, 0, "e5", 7)->UseManualTime();
BENCHMARK_CAPTURE(Select, Bishop, Kiwipete, 0, "e2", 6)->UseManualTime();
BENCHMARK_CAPTURE(Select, Rook, Kiwipete, 0, "a1", 3)->UseManualTime();
BENCHMARK_CAPTURE(Select, Queen, Kiwipete, 0, "f3", 9)->UseManualTime();
BENCHMARK_CAPTURE(Select, King, Kiwipete, 0, "e1", 4)->UseManualTime();
BENCHMARK_CAPTURE(Select, Queen27, OpenQueen, 0, "d4", 27)->UseManualTime();

duochess::King& KingOf(GameWorld& game, duochess::PieceColor color)
{
    for (duochess::King* king : game.world.FindAllInScene<duochess::King>())
        if (king->Color == color && king->CurrentSquare)
            return *king;
    Require(false, "no king");
    std::abort();
}

// What the watch does once per turn of a side: the checkmate test, then the
// stalemate test.
void WatchTests(benchmark::State& state, duochess::King& king, bool mated)
{
    Require(king.IsCheckMated() == mated, "the checkmate test does not see the position expected");
    for (auto _ : state) {
        benchmark::DoNotOptimize(king.IsCheckMated());
        benchmark::DoNotOptimize(king.IsStaleMated());
    }
}

void WatchBackRankMate(benchmark::State& state)
{
    GameWorld game(RecordOf(BackRankMate, 1));
    WatchTests(state, KingOf(game, duochess::PieceColor::Black), true);
}
BENCHMARK(WatchBackRankMate);

void WatchMidgame(benchmark::State& state)
{
    GameWorld game;
    PlayItalian(game);
    WatchTests(state, KingOf(game, duochess::PieceColor::Black), false);
}
BENCHMARK(WatchMidgame);

// Frames until the moved piece has landed, untimed.
void Settle(GameWorld& game)
{
    for (int frame = 0; frame < 60 && !game.board().IsSettled(); ++frame)
        game.world.RunFrame(1.0 / 60);
    Require(game.board().IsSettled(), "the piece did not land");
}

// A move's own work with what the score sheet adds to it, on real positions:
// the move as the board makes it (the sheet's note included: the other
// pieces of the kind are asked whether they could go there too), and, once
// it has landed, its writing (the other king asked about check and, in
// check, about mate). Both are timed with the steady clock; the frames in
// which the piece flies and the move taken back again are not.
void WriteMove(benchmark::State& state, const char* pieces, int turn, const char* from, const char* to, const char* san)
{
    GameWorld game(RecordOf(pieces, turn));
    auto* sheet = game.world.FindInScene<duochess::ScoreSheet>();
    duochess::Board& board = game.board();
    int origin = bench::SquareOf(from);
    int target = bench::SquareOf(to);
    Require(sheet && board.IsSettled(), "the board did not settle");
    auto seconds = [](Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); };
    std::string written;
    for (auto _ : state) {
        duochess::Piece& piece = game.At(from);
        auto start = Clock::now();
        piece.MovePiece(target, false);
        double moved = seconds(start);
        Settle(game);
        start = Clock::now();
        std::vector<std::string> moves = sheet->SanMoves();
        double wrote = seconds(start);
        state.SetIterationTime(moved + wrote);
        written = moves.empty() ? "" : moves.back();
        // Taken back by the piece itself, which a game that has ended allows.
        piece.MovePiece(origin, true);
        Settle(game);
    }
    if (written != san)
        std::fprintf(stderr, "the move is written %s, not %s\n", written.c_str(), san);
    Require(written == san, "the move is not written as expected");
}
// The frames of a move's flight and of its taking back cost a hundred times
// what is timed, and the library would run until the timed part alone adds up
// to its half second (a minute and more for each): a move is timed this many
// times instead.
constexpr benchmark::IterationCount MovesTimed = 400;

// A rook whose rival is asked and cannot go there, in a busy position; a
// knight whose rival is pinned; and a mate, for which each of the other
// side's pieces is asked whether it can remove the check (the last move of a
// classic game).
BENCHMARK_CAPTURE(WriteMove, Rook, Kiwipete, 0, "a1", "d1", "Rd1")->UseManualTime()->Iterations(MovesTimed);
BENCHMARK_CAPTURE(WriteMove, Knight, "Ka1 kh8 Nc3 Ne3 be5 Pa2 ph7 pg7", 0, "e3", "d5", "Nd5")
    ->UseManualTime()
    ->Iterations(MovesTimed);
BENCHMARK_CAPTURE(WriteMove, Mate, "Kc1 Rd1 Bg5 Pa2 Pb2 Pc2 Pe4 Pf2 Pg2 Ph2 ke8 qe6 bf8 rh8 nb8 pa7 pe5 pf7 pg7 ph7", 32,
    "d1", "d8", "Rd8#")
    ->UseManualTime()
    ->Iterations(MovesTimed);

// The same rook move with no score sheet in the scene, for comparison: what
// the move costs the board alone.
void MoveWithoutSheet(benchmark::State& state)
{
    GameWorld game(RecordOf(Kiwipete, 0));
    duo::Destroy(&game.world.FindInScene<duochess::ScoreSheet>()->Owner());
    game.world.RunFrame(1.0 / 60);
    Require(!game.world.FindInScene<duochess::ScoreSheet>(), "the score sheet is still there");
    for (auto _ : state) {
        duochess::Piece& piece = game.At("a1");
        auto start = Clock::now();
        piece.MovePiece(bench::SquareOf("d1"), false);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        Settle(game);
        piece.MovePiece(bench::SquareOf("a1"), true);
        Settle(game);
    }
}
BENCHMARK(MoveWithoutSheet)->UseManualTime()->Iterations(MovesTimed);

// The scene opened on a record, up to the end of the first frame in which
// every piece is bound and set up. The scene before it is cleared untimed.
// (The test of readiness after each frame is timed too; it reads 64 squares.)
void OpenFromRecord(benchmark::State& state)
{
    GameWorld game(RecordOf(Kiwipete, 0));
    game.world.RegisterScene("Empty", [](duo::World&) { });
    int frames = 0;
    for (auto _ : state) {
        game.world.OpenSceneNow("Empty");
        auto start = Clock::now();
        game.world.OpenSceneNow("Chess");
        frames = 0;
        for (;;) {
            game.world.RunFrame(1.0 / 60);
            ++frames;
            duochess::Board& board = game.board();
            bool ready = !board.IsAddingSavedPieces;
            for (int i = 0; ready && i < 64; ++i)
                if (duochess::Piece* p = board.PieceAt(i))
                    ready = p->IsBound && p->IsSetUp;
            if (ready)
                break;
            Require(frames < 10, "the pieces did not bind");
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["frames"] = frames;
}
BENCHMARK(OpenFromRecord)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A game of 125 plies kept and continued: the scene opened with the menu's
// Continue note, up to the end of the frame in which the keeper has played
// every move back through the pieces' own moves and the board has settled.
void ContinueLongGame(benchmark::State& state)
{
    GameWorld game;
    std::string moves = Italian;
    for (int round = 0; round < 25; ++round)
        moves += " f8f7 f1e1 f7f8 e1f1";
    std::istringstream in {moves};
    for (std::string move; in >> move;)
        game.runner.RunStep("move " + move);
    game.world.RunFrame(1.0 / 60);
    auto kept = duochess::KeptGame::Read(game.prefs.ReadText(duochess::GameInProgressKey));
    Require(kept && kept->Moves.size() == 125, "the long game was not kept");
    std::string record = duochess::PositionRecord::CellText(kept->Now.Cells);
    game.world.RegisterScene("Empty", [](duo::World&) { });
    int frames = 0;
    for (auto _ : state) {
        game.world.OpenSceneNow("Empty");
        auto start = Clock::now();
        game.world.OpenSceneNow("Chess", duochess::ContinueSceneNote);
        frames = 0;
        for (;;) {
            game.world.RunFrame(1.0 / 60);
            ++frames;
            auto* keeper = game.world.FindInScene<duochess::GameKeeper>();
            if (keeper && keeper->IsReady() && game.board().IsSettled())
                break;
            Require(frames < 10, "the kept game was not played back");
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        Require(duochess::PositionRecord::CellText(game.board().CurrentPosition().Cells) == record,
            "the kept game was played back to another position");
    }
    state.counters["frames"] = frames;
}
BENCHMARK(ContinueLongGame)->UseManualTime()->Unit(benchmark::kMillisecond);

}

// Drawing the twelve piece pictures at the size a phone shows them (the
// board's sprites at 390 points and device scale 3), as a first frame does.
void RasterPieceSet(benchmark::State& state)
{
    const auto& pictures = duochess::style::PiecePictures();
    std::vector<uint8_t> pixels;
    for (auto _ : state)
        for (const duo::PictureRef& picture : pictures) {
            duo::RasterFigure(*picture, {1, 1, 1, 1}, 134, 134, 0, false, pixels);
            benchmark::DoNotOptimize(pixels.data());
        }
}
BENCHMARK(RasterPieceSet)->Unit(benchmark::kMillisecond);

// Making one of the game's sounds, as its first playing does: the longest
// (the end of a game) and the shortest (a move).
void MakeSound(benchmark::State& state, const char* name)
{
    for (auto _ : state) {
        duo::Sound sound = duochess::MakeGameSound(name);
        benchmark::DoNotOptimize(sound.Samples.data());
    }
}
BENCHMARK_CAPTURE(MakeSound, End, "end")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MakeSound, Move, "move")->Unit(benchmark::kMillisecond);
