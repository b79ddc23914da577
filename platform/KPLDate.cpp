/*
 * Keeps a date's local-time fields and its seconds count in step. Get and SetFromYMDHMS first
 * produce the seconds and then finish in SetFromSeconds, which rewrites the fields.
 */
#include "KPLDate.h"

#include <ctime>

namespace {
void FromTm(KPLDate &d, const std::tm &tm)
{
    d.year = static_cast<int16_t>(tm.tm_year + 1900);
    d.month = static_cast<int16_t>(tm.tm_mon + 1);
    d.day = static_cast<int16_t>(tm.tm_mday);
    d.hour = static_cast<int16_t>(tm.tm_hour);
    d.minute = static_cast<int16_t>(tm.tm_min);
    d.second = static_cast<int16_t>(tm.tm_sec);
    d.weekday = static_cast<int16_t>(tm.tm_wday + 1);
}
} // namespace

void KPLDate::Get()
{
    seconds = static_cast<int32_t>(std::time(nullptr));
    SetFromSeconds();
}

void KPLDate::SetFromYMDHMS()
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1; // let the library decide
    seconds = static_cast<int32_t>(std::mktime(&tm));
    // Brings back the normalised fields: 31 April becomes 1 May, with the weekday filled in.
    SetFromSeconds();
}

void KPLDate::SetFromSeconds()
{
    std::time_t t = seconds;
    std::tm tm{};
    localtime_r(&t, &tm);
    FromTm(*this, tm);
}
