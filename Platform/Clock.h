// Game time and real time as the frames advance them, and the fixed steps that
// game time is cut into.
#pragma once

namespace duo {

// Times this close count as reached, so that a sum of frame lengths lands on
// the deadline it adds up to.
inline constexpr double TimeEpsilon = 1e-6;

class Clock {
public:
    double GameTime = 0;
    double RealTime = 0;
    float FrameSeconds = 0;
    float FixedStepSeconds = 0.02f;
    float GameSpeed = 1;
    // Game time stands still while this is set (the game is hidden from the
    // players); real time goes on.
    bool Stopped = false;
    long Frame = 0;

    // How fast game time runs against real time now.
    double GameRate() const { return Stopped ? 0.0 : GameSpeed; }

    // Begins a frame that lasted `delta_seconds` of real time.
    void Advance(double delta_seconds);
    // Lets time pass between frames, with no frame and no fixed step.
    void Pass(double seconds);

    // Adds the frame's game time to the fixed-step accumulator and calls `step`
    // once for every whole fixed step it holds. After a stall the rest is
    // dropped, so the game never races through a backlog of steps.
    template<class Step> void RunFixedSteps(double delta_seconds, Step step);

private:
    static constexpr int MaxFixedStepsPerFrame = 8;
    double m_fixedAccumulator = 0;
};

template<class Step> void Clock::RunFixedSteps(double delta_seconds, Step step)
{
    m_fixedAccumulator += delta_seconds * GameRate();
    int steps = 0;
    while (m_fixedAccumulator + TimeEpsilon >= FixedStepSeconds && steps < MaxFixedStepsPerFrame) {
        step();
        m_fixedAccumulator -= FixedStepSeconds;
        ++steps;
    }
    if (steps == MaxFixedStepsPerFrame)
        m_fixedAccumulator = 0;
}

// The current world's frame duration, as game code reads it.
float FrameSeconds();

}
