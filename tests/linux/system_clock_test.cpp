// The machine's clock gives the local time of day: the supervision compares it with stop times the user set
// in local time. Run in zones whose offset from UTC has minutes too, so that a reading in UTC cannot pass.

#include "linux/system_clock.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

class ZoneScope {
  public:
    explicit ZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

  private:
    std::optional<std::string> m_old;
};

int secondsOfDay(const std::tm& t) {
    return t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
}

std::time_t preciseNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

TEST(SystemClock, GivesTheLocalTimeOfDayOfItsInstant) {
    // Chatham is 12:45 or 13:45 ahead of UTC, Kolkata 5:30, St. John's 3:30 or 2:30 behind.
    for (const char* zone : {"Pacific/Chatham", "Asia/Kolkata", "America/St_Johns"}) {
        SCOPED_TRACE(zone);
        ZoneScope scope(zone);
        skarpo::linux::SystemClock clock;
        // The precise clock on both sides: time() may read the kernel's coarse clock, which lags the precise
        // one by up to a tick and so can still show the second before the one the program read.
        const std::time_t before = preciseNow();
        const skarpo::core::WallTime now = clock.now();
        const std::time_t after = preciseNow();
        EXPECT_GE(now.epochSeconds, before);
        EXPECT_LE(now.epochSeconds, after);

        const std::time_t instant = static_cast<std::time_t>(now.epochSeconds);
        std::tm local{};
        std::tm utc{};
        ASSERT_NE(localtime_r(&instant, &local), nullptr);
        ASSERT_NE(gmtime_r(&instant, &utc), nullptr);
        ASSERT_NE(local.tm_gmtoff % 3600, 0) << "the zone is not installed";
        EXPECT_EQ(now.timeOfDay.seconds(), secondsOfDay(local));
        EXPECT_NE(now.timeOfDay.seconds(), secondsOfDay(utc));
    }
}

// The date panel shows the local date, written as the user's locale writes it.
TEST(SystemClock, WritesTheLocalDateInTheLocalesShortForm) {
    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // 2026-12-15 01:00 UTC: still the 14th in St. John's, already the 15th in Kolkata.
    const skarpo::core::WallTime instant{1797296400, {}};
    for (const auto& [zone, date] :
         {std::pair{"America/St_Johns", "14.12.26"}, {"Asia/Kolkata", "15.12.26"}}) {
        SCOPED_TRACE(zone);
        ZoneScope scope(zone);
        skarpo::linux::SystemClock clock;
        EXPECT_EQ(clock.dateText(instant), date);
    }
    QLocale::setDefault(before);
}

// One clock asked every second, as the program's is: the texts follow the day, the zone and the locale.
TEST(SystemClock, OneClockFollowsTheDayTheZoneAndTheLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    skarpo::linux::SystemClock clock;
    const auto at = [](std::int64_t epoch, int hour, int minute) {
        return skarpo::core::WallTime{epoch, skarpo::core::TimeOfDay::fromHms(hour, minute, 0)};
    };
    // 2026-12-15 01:00 UTC, then a day later.
    const std::int64_t first = 1797296400;
    const std::int64_t next = first + 24 * 3600;
    {
        ZoneScope scope("Asia/Kolkata"); // 06:30 there
        EXPECT_EQ(clock.dateText(at(first, 6, 30)), "15.12.26");
        EXPECT_EQ(clock.dateText(at(first + 60, 6, 31)), "15.12.26");
        EXPECT_EQ(clock.dateText(at(next, 6, 30)), "16.12.26");
        EXPECT_EQ(clock.timeText(at(next, 6, 30)), "06:30:00");
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        EXPECT_EQ(clock.dateText(at(next, 6, 30)), "12/16/26");
        EXPECT_EQ(clock.timeText(at(next, 6, 30)), "6:30:00 AM");
    }
    ZoneScope scope("America/St_Johns"); // 21:30 the day before there
    EXPECT_EQ(clock.dateText(at(next, 21, 30)), "12/15/26");
    QLocale::setDefault(before);
}

} // namespace
