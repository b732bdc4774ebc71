// The date and the time of day on the device's own clock and in its own time
// zone, for what the game writes down with a date.
#pragma once

namespace duo {

struct CalendarTime {
    int Year = 0;
    int Month = 0;   // 1 to 12
    int Day = 0;     // 1 to 31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

CalendarTime LocalTimeNow();

}
