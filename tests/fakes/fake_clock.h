#pragma once

#include "core/base/clock.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace skarpo::fakes {

// A wall clock the test sets; time stands still until the test moves it.
class FakeClock : public core::Clock {
  public:
    // 2026-12-15 00:00:00 UTC; the fake's local time equals UTC.
    static constexpr std::int64_t Midnight = 1797292800;

    explicit FakeClock(core::TimeOfDay time = {}) { set(time); }

    void set(core::TimeOfDay time, int day = 0) {
        current.epochSeconds = Midnight + std::int64_t{day} * 86400 + time.seconds();
        current.timeOfDay = time;
    }
    void advance(int seconds) {
        current.epochSeconds += seconds;
        const auto s = static_cast<int>((current.epochSeconds - Midnight) % 86400);
        current.timeOfDay = core::TimeOfDay::fromSeconds(s < 0 ? s + 86400 : s);
    }

    core::WallTime now() override {
        ++reads;
        return current;
    }
    std::string timeText(const core::WallTime& time) override { return "t " + time.timeOfDay.text(); }
    // "d 2026-12-15": the date of the instant in UTC, the fake's local time.
    std::string dateText(const core::WallTime& time) override {
        using namespace std::chrono;
        const year_month_day date{floor<days>(sys_seconds{seconds{time.epochSeconds}})};
        char text[32];
        std::snprintf(text, sizeof text, "d %04d-%02u-%02u", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
        return text;
    }

    core::WallTime current;
    int reads = 0;
};

} // namespace skarpo::fakes
