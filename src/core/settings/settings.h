#pragma once

#include "core/base/time_of_day.h"

#include <cstddef>

namespace skarpo::core::settings {

// Which stop the closing keeps: a time of day, a duration counted from a start, or neither.
enum class ClosingMode { None, FixedTime, Duration };

// The user's settings, as the main window edits them and the settings file keeps them.
struct Settings {
    bool startAtLogin = false;
    bool hideAtStart = false;
    // The inactive switch: set, the closing never acts.
    bool closingOff = false;
    bool warnBeforeStop = true;
    // Minutes before the stop, 1 to 10.
    int warningLead = 5;
    ClosingMode closingMode = ClosingMode::FixedTime;
    // An index into DurationChoices.
    std::size_t duration = 4;
    TimeOfDay stopTime;

    bool operator==(const Settings&) const = default;
};

} // namespace skarpo::core::settings
