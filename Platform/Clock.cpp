#include "Clock.h"

#include "Routine.h"
#include "World.h"

namespace duo {

void Clock::Advance(double delta_seconds)
{
    ++Frame;
    FrameSeconds = static_cast<float>(delta_seconds * GameRate());
    RealTime += delta_seconds;
    GameTime += delta_seconds * GameRate();
}

void Clock::Pass(double seconds)
{
    RealTime += seconds;
    GameTime += seconds * GameRate();
}

float FrameSeconds() { return World::Current()->GameClock().FrameSeconds; }

// A routine may be made outside any world, in a test; its waits then count
// from zero.
double RoutineGameTime()
{
    World* world = World::Current();
    return world ? world->GameClock().GameTime : 0;
}

double RoutineRealTime()
{
    World* world = World::Current();
    return world ? world->GameClock().RealTime : 0;
}

long RoutineFrame()
{
    World* world = World::Current();
    return world ? world->GameClock().Frame : 0;
}

}
