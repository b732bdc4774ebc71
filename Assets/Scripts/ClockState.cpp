#include "Assets/Scripts/ClockState.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace duochess {

namespace {

// A time rounded down to whole tenths, with a margin for the sums of frame
// lengths that land a hair under a tenth they add up to.
long long WholeTenths(double seconds)
{
    if (!(seconds > 0))
        return 0;
    return static_cast<long long>(std::floor(seconds * 10 + 1e-6));
}

long long Milliseconds(double seconds) { return std::llround(std::max(0.0, seconds) * 1000); }

std::optional<double> ReadMilliseconds(std::string_view text)
{
    long long value = 0;
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    double seconds = static_cast<double>(value) / 1000;
    if (seconds > ClockState::MaxSeconds)
        return std::nullopt;
    return seconds;
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
        if (parts.size() > ClockState::MaxMoves + 3)
            return {};
    }
}

}

ClockState ClockState::Fresh(int choice)
{
    ClockState state;
    if (choice <= 0 || choice >= static_cast<int>(TimeControls.size()))
        return state;
    state.Choice = choice;
    double full = TimeControls[static_cast<size_t>(choice)].Minutes * 60.0;
    state.Left = {full, full};
    return state;
}

double ClockState::Increment() const
{
    if (!IsOn() || Choice >= static_cast<int>(TimeControls.size()))
        return 0;
    return TimeControls[static_cast<size_t>(Choice)].Increment;
}

void ClockState::Moved(PieceColor side)
{
    BeforeMoves.push_back(Left);
    LeftOf(side) = std::min(MaxSeconds, LeftOf(side) + Increment());
}

void ClockState::TakenBack()
{
    if (BeforeMoves.empty())
        return;
    Left = BeforeMoves.back();
    BeforeMoves.pop_back();
}

std::string ClockState::Text() const
{
    std::string text = std::to_string(Choice) + "," + std::to_string(Milliseconds(Left[0])) + "," +
        std::to_string(Milliseconds(Left[1]));
    for (const auto& times : BeforeMoves) {
        text += ',';
        text += std::to_string(Milliseconds(times[0]));
        text += '/';
        text += std::to_string(Milliseconds(times[1]));
    }
    return text;
}

std::optional<ClockState> ClockState::Read(std::string_view text)
{
    std::vector<std::string_view> fields = Split(text, ',');
    if (fields.size() < 3 || fields.size() > MaxMoves + 3)
        return std::nullopt;
    ClockState state;
    if (fields[0].size() != 1 || fields[0][0] < '1' || fields[0][0] >= static_cast<char>('0' + TimeControls.size()))
        return std::nullopt;
    state.Choice = fields[0][0] - '0';
    for (size_t side = 0; side < 2; ++side) {
        auto seconds = ReadMilliseconds(fields[side + 1]);
        if (!seconds)
            return std::nullopt;
        state.Left[side] = *seconds;
    }
    for (size_t k = 3; k < fields.size(); ++k) {
        std::vector<std::string_view> pair = Split(fields[k], '/');
        if (pair.size() != 2)
            return std::nullopt;
        auto white = ReadMilliseconds(pair[0]);
        auto black = ReadMilliseconds(pair[1]);
        if (!white || !black)
            return std::nullopt;
        state.BeforeMoves.push_back({*white, *black});
    }
    return state;
}

std::string ClockState::Shown(double seconds)
{
    long long tenths = WholeTenths(seconds);
    char text[32];
    if (tenths < 100)
        std::snprintf(text, sizeof text, "%lld.%lld", tenths / 10, tenths % 10);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", tenths / 600, tenths / 10 % 60);
    return text;
}

std::string ClockState::Tenths(double seconds)
{
    long long tenths = WholeTenths(seconds);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}
