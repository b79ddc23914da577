#pragma once
#include <cstdint>

// A moment as local broken-down fields plus seconds since the epoch.
class KPLDate {
public:
    virtual ~KPLDate() = default;

    void Get();             // now
    void SetFromYMDHMS();   // fields -> seconds (normalised), then fields again
    void SetFromSeconds();  // seconds -> fields

    int16_t year = 0;
    int16_t month = 0;   // 1..12
    int16_t day = 0;     // 1..31
    int16_t hour = 0;
    int16_t minute = 0;
    int16_t second = 0;
    int16_t weekday = 0; // 1..7, Sunday 1
    int32_t seconds = 0;
};
