#pragma once

#include "core/base/time_of_day.h"

#include <cstdint>
#include <string>

namespace skarpo::core {

// One reading of the wall clock. Read it once per tick: two reads can straddle a second.
struct WallTime {
    // Seconds since the epoch (UTC): orders instants across midnight and across days.
    std::int64_t epochSeconds = 0;
    // The local time of day at that instant.
    TimeOfDay timeOfDay;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual WallTime now() = 0;
    // The time of day as the user's locale writes it, with seconds.
    virtual std::string timeText(const WallTime& time) = 0;
    // The local date of that instant as the user's locale writes it, in its short form.
    virtual std::string dateText(const WallTime& time) = 0;
};

} // namespace skarpo::core
