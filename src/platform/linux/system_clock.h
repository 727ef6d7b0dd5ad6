#pragma once

#include "platform/clock.h"

namespace skarpo::platform {

// The machine's wall clock, in local time.
class SystemClock : public Clock {
public:
    WallTime now() override;
    // The locale's short time format, with seconds added when the format has none.
    std::string timeText(const WallTime& time) override;
};

} // namespace skarpo::platform
