#pragma once

#include "core/base/clock.h"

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

    core::WallTime current;
    int reads = 0;
};

} // namespace skarpo::fakes
