#pragma once

#include "core/base/time_of_day.h"

#include <array>
#include <string>
#include <string_view>

namespace skarpo::core::settings {

// How the connection is closed: at a fixed time, after a duration, or not at all (neither mode chosen, which
// a settings file with both modes off gives).
enum class ClosingMode { None, FixedTime, Duration };

// The user's settings, each with its default.
struct Settings {
    bool startAtLogin = false;
    bool hideAtStart = false;
    // The closing is switched off (inactive).
    bool closingOff = false;
    bool warnBeforeStop = true;
    // Minutes of warning before the stop, 1 to 10.
    int warningLead = 5;
    ClosingMode mode = ClosingMode::FixedTime;
    // One of Durations' lengths.
    int durationMinutes = 120;
    TimeOfDay stopTime;

    bool operator==(const Settings&) const = default;
};

// One setting in the settings file: its key, the text it is seeded and reset with, how a stored text is read
// into the settings (throwing skarpo::core::Failure on a text it cannot use, which leaves them as they were),
// and the text written for the settings.
struct SettingField {
    std::string_view key;
    std::string_view defaultText;
    void (*read)(Settings& settings, const std::string& text);
    std::string (*write)(const Settings& settings);
};

// The nine settings, in the order they are read: the closing mode's two keys are read in turn, as two option
// buttons would be set, so that "Heure" and "Durée" both true give the duration mode.
const std::array<SettingField, 9>& settingsTable();

// The key of the chosen language's name, which only the language menu writes; empty or missing for none.
inline constexpr std::string_view LanguageKey = "Langu";

// Reading stored texts; each throws skarpo::core::Failure on a text it cannot read.
int readWholeNumber(const std::string& text);
// A stored check box: 0 or 1.
int readCheckState(const std::string& text);
// "True" or "False" in any case, or a number: 0 is false, any other number true.
bool readBoolean(const std::string& text);

} // namespace skarpo::core::settings
