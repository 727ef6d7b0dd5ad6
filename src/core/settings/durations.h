#pragma once

#include <string_view>

namespace skarpo::core::settings {

// One duration the duration mode offers: its length, the text the settings file stores for it (French,
// whatever the language in use, so that a settings file reads the same in every version), and the code of the
// caption the duration list shows.
struct Duration {
    int minutes;
    std::string_view stored;
    std::string_view code;
};

// The durations in the order the list shows them.
inline constexpr Duration Durations[] = {
    {30, "30 minutes", "C157"}, {45, "45 minutes", "C158"}, {60, "1 heure", "C159"},
    {90, "1 heure 30", "C160"}, {120, "2 heures", "C161"},  {150, "2 heures 30", "C162"},
    {180, "3 heures", "C163"},  {240, "4 heures", "C164"},
};

// The duration of that length; none when no duration has it.
constexpr const Duration* durationOf(int minutes) {
    for (const Duration& duration : Durations)
        if (duration.minutes == minutes)
            return &duration;
    return nullptr;
}

} // namespace skarpo::core::settings
