#pragma once

#include "platform/clock.h"

namespace skarpo::fakes {

// A wall clock the test sets; time stands still until the test moves it.
class FakeClock : public platform::Clock {
public:
    // 2026-12-15 00:00:00 UTC; the fake's local time equals UTC.
    static constexpr std::int64_t Midnight = 1797292800;

    explicit FakeClock(schedule::TimeOfDay time = {}) { set(time); }

    void set(schedule::TimeOfDay time, int day = 0) {
        current.epochSeconds = Midnight + std::int64_t{day} * 86400 + time.seconds();
        current.timeOfDay = time;
    }
    void advance(int seconds) {
        current.epochSeconds += seconds;
        const auto s = static_cast<int>((current.epochSeconds - Midnight) % 86400);
        current.timeOfDay = schedule::TimeOfDay::fromSeconds(s < 0 ? s + 86400 : s);
    }

    platform::WallTime now() override {
        ++reads;
        return current;
    }
    std::string timeText(const platform::WallTime& time) override { return "t " + time.timeOfDay.text(); }

    platform::WallTime current;
    int reads = 0;
};

} // namespace skarpo::fakes
