/*
 * Checks the conversion between seconds since 1970 and calendar fields, in both directions, and
 * reading the current time. Each test fixes the time zone first, because the fields are local
 * time. Results are compared as formatted text, so a failure shows the whole date at once.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "KPLDate.h"

namespace {

// Runs a test in a fixed time zone and puts the old one back.
class TimeZone {
public:
    explicit TimeZone(const char *zone)
    {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        if (const char *old = std::getenv("TZ"))
            saved_ = old;
        setenv("TZ", zone, 1);
        // The C library's zone data is refreshed from TZ here, so the change counts for the
        // conversions that follow.
        tzset();
    }
    ~TimeZone()
    {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty means TZ was not set at all, which is restored by unsetting it and not by setting an
    // empty value.
    std::optional<std::string> saved_;
};

// Expected date in a form that fits in a table row. Weekdays run from 1 for Sunday to 7 for
// Saturday.
struct Fields {
    int year, month, day, hour, minute, second, weekday;
};

std::string Show(const KPLDate &d)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d w%d", d.year, d.month, d.day, d.hour,
                  d.minute, d.second, d.weekday);
    return text;
}

// Goes through KPLDate so that both sides of a comparison get the same format.
std::string Show(const Fields &f)
{
    KPLDate d;
    d.year = static_cast<int16_t>(f.year);
    d.month = static_cast<int16_t>(f.month);
    d.day = static_cast<int16_t>(f.day);
    d.hour = static_cast<int16_t>(f.hour);
    d.minute = static_cast<int16_t>(f.minute);
    d.second = static_cast<int16_t>(f.second);
    d.weekday = static_cast<int16_t>(f.weekday);
    return Show(d);
}

} // namespace

TEST(Date, SecondsGiveLocalFields)
{
    struct Case {
        const char *zone;
        int32_t seconds;
        Fields fields;
    };
    // In these zone names the number is what must be added to local time to get UTC. EST5 is
    // therefore five hours behind, and second 0 falls at 19:00 on the day before; JST-9 is nine
    // hours ahead. The 3723 seconds are 1 hour, 2 minutes and 3 seconds.
    const Case cases[] = {
        {"UTC0", 0, {1970, 1, 1, 0, 0, 0, 5}},
        {"UTC0", 1672531200, {2023, 1, 1, 0, 0, 0, 1}},        // a Sunday, 1 January
        {"UTC0", 951782400 + 3723, {2000, 2, 29, 1, 2, 3, 3}}, // leap day
        {"UTC0", 2147483647, {2038, 1, 19, 3, 14, 7, 3}},
        {"EST5", 0, {1969, 12, 31, 19, 0, 0, 4}},
        {"JST-9", 1672531200 - 9 * 3600, {2023, 1, 1, 0, 0, 0, 1}},
    };
    for (const Case &c : cases) {
        TimeZone zone(c.zone);
        KPLDate d;
        d.seconds = c.seconds;
        d.SetFromSeconds();
        EXPECT_EQ(Show(d), Show(c.fields)) << c.zone << " " << c.seconds;
        EXPECT_EQ(d.seconds, c.seconds);
    }
}

TEST(Date, FieldsAreNormalisedThroughSeconds)
{
    TimeZone zone("UTC0");
    struct Case {
        Fields in;
        Fields out;
        int32_t seconds;
    };
    // Fields out of range carry over: 30 February 2023 is two days past the 28th and becomes 2
    // March, and day 0 of March 2000 becomes 29 February.
    const Case cases[] = {
        {{2023, 1, 1, 0, 0, 0, 0}, {2023, 1, 1, 0, 0, 0, 1}, 1672531200},
        {{2023, 2, 30, 12, 0, 0, 0}, {2023, 3, 2, 12, 0, 0, 5}, 1677758400},
        {{2022, 13, 1, 0, 0, 0, 0}, {2023, 1, 1, 0, 0, 0, 1}, 1672531200},
        {{2022, 12, 31, 23, 59, 60, 0}, {2023, 1, 1, 0, 0, 0, 1}, 1672531200},
        {{2000, 3, 0, 0, 0, 0, 0}, {2000, 2, 29, 0, 0, 0, 3}, 951782400},
    };
    for (const Case &c : cases) {
        KPLDate d;
        d.year = static_cast<int16_t>(c.in.year);
        d.month = static_cast<int16_t>(c.in.month);
        d.day = static_cast<int16_t>(c.in.day);
        d.hour = static_cast<int16_t>(c.in.hour);
        d.minute = static_cast<int16_t>(c.in.minute);
        d.second = static_cast<int16_t>(c.in.second);
        // The weekday is not passed in; it has to come out of the conversion.
        d.SetFromYMDHMS();
        EXPECT_EQ(Show(d), Show(c.out)) << Show(c.in);
        EXPECT_EQ(d.seconds, c.seconds) << Show(c.in);
    }
}

TEST(Date, GetReadsTheSystemClock)
{
    TimeZone zone("UTC0");
    // Reading the clock before and after gives bounds that hold even if a second passes in
    // between.
    auto before = static_cast<int32_t>(std::time(nullptr));
    KPLDate now;
    now.Get();
    auto after = static_cast<int32_t>(std::time(nullptr));
    EXPECT_GE(now.seconds, before);
    EXPECT_LE(now.seconds, after);
    KPLDate same;
    same.seconds = now.seconds;
    same.SetFromSeconds();
    EXPECT_EQ(Show(now), Show(same));
}
