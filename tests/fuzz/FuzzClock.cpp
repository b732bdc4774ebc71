// Any text as a kept clock, as the game kept between runs hands it back.
// Nothing may crash; a text the reader accepts holds a clock of the settings'
// choices with times no clock runs past, and writes back as it was read,
// give or take the milliseconds' own spelling.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Assets/Scripts/ClockState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    auto state = duochess::ClockState::Read(text);
    if (!state)
        return 0;
    if (!state->IsOn() || state->Choice >= static_cast<int>(duochess::TimeControls.size()))
        std::abort();
    for (double left : state->Left)
        if (!(left >= 0 && left <= duochess::ClockState::MaxSeconds))
            std::abort();
    if (state->BeforeMoves.size() > duochess::ClockState::MaxMoves)
        std::abort();
    auto again = duochess::ClockState::Read(state->Text());
    if (!again || again->Text() != state->Text())
        std::abort();
    // Taking every move back ends on the times before the first.
    while (!again->BeforeMoves.empty())
        again->TakenBack();
    if (!state->BeforeMoves.empty() && again->Left != state->BeforeMoves.front())
        std::abort();
    return 0;
}
