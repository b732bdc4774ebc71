// The platform's own per-frame cost: a scene the size of the game's (a board of
// 64 squares, 32 pieces with pictures and turn-gate routines, a band of
// buttons), at rest.

#include <benchmark/benchmark.h>

#include "Platform/Button.h"
#include "Platform/DrawList.h"
#include "Platform/Image.h"
#include "Platform/World.h"

namespace {

// Gives each piece a routine that waits in turn for an odd and an even Turn. Nothing here changes
// Turn from 0, so the first condition stays false and every routine remains suspended at its first
// wait.
class Poller : public duo::Component {
public:
    DUO_COMPONENT(Poller)
    int Turn = 0;
    void OnCreate() override { StartRoutine(Gate()); }
    duo::Routine Gate()
    {
        for (;;) {
            co_await duo::WaitFor([this] { return Turn % 2 == 1; });
            co_await duo::WaitFor([this] { return Turn % 2 == 0; });
        }
    }
};

void BuildScene(duo::World& world)
{
    auto& canvas = world.CreateRoot("Canvas");
    auto& board = canvas.AddChild("Board");
    for (int i = 0; i < 64; ++i) {
        auto& square = board.AddChild("Square" + std::to_string(i));
        // 135 is a square's side and 472.5 is 3.5 sides, which centres the grid on its parent:
        // square 0 lands at (-472.5, -472.5) and square 63 at (472.5, 472.5).
        square.LocalPosition = {(i % 8) * 135 - 472.5f, (i / 8) * 135 - 472.5f, 0};
        square.SetSize(135, 135);
        square.Add<duo::Image>();
        square.Add<duo::Button>();
        // The first two and the last two rows get pieces: 16 + 16 = 32.
        if (i < 16 || i >= 48) {
            auto& piece = square.AddChild("Piece");
            piece.Add<duo::Image>();
            piece.Add<duo::Button>();
            piece.Add<Poller>();
            piece.AddChild("Sprite").Add<duo::Image>().ReceivesPresses = false;
        }
    }
    for (int i = 0; i < 12; ++i) {
        auto& button = canvas.AddChild("Button" + std::to_string(i));
        button.Add<duo::Image>();
        button.Add<duo::Button>();
    }
}

struct BenchWorld {
    duo::World world;
    BenchWorld()
    {
        duo::World::SetCurrent(&world);
        world.RegisterScene("Bench", BuildScene);
        world.OpenSceneNow("Bench");
        // One frame runs before any timing, so the work of the scene's first frame stays out of
        // the measured loops.
        world.RunFrame(1.0 / 60);
    }
};

void FrameAtRest(benchmark::State& state)
{
    BenchWorld b;
    for (auto _ : state)
        b.world.RunFrame(1.0 / 60);
}
BENCHMARK(FrameAtRest);

void DrawListAtRest(benchmark::State& state)
{
    BenchWorld b;
    // Declared outside the loop so that the vector's storage can carry over from one iteration to
    // the next.
    std::vector<duo::DrawItem> items;
    for (auto _ : state) {
        duo::BuildDrawList(b.world, items);
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(DrawListAtRest);

}
