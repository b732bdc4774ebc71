/*
 * Converts the device clock to local calendar fields, all left at zero if reading or converting it
 * fails.
 */
#include "Calendar.h"

#include <ctime>

namespace duo {

CalendarTime LocalTimeNow()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    CalendarTime out;
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local))
        return out;
    // tm_year counts from 1900 and tm_mon from 0.
    out.Year = local.tm_year + 1900;
    out.Month = local.tm_mon + 1;
    out.Day = local.tm_mday;
    out.Hour = local.tm_hour;
    out.Minute = local.tm_min;
    out.Second = local.tm_sec;
    return out;
}

}
