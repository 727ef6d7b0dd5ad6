#pragma once

#include "core/base/clock.h"

namespace skarpo::linux {

// The machine's wall clock, in local time.
class SystemClock : public core::Clock {
  public:
    core::WallTime now() override;
    // The locale's short time format, with seconds added when the format has none.
    std::string timeText(const core::WallTime& time) override;
    // The locale's short date format.
    std::string dateText(const core::WallTime& time) override;
};

} // namespace skarpo::linux
