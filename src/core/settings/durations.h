#pragma once

#include <array>
#include <string_view>

namespace skarpo::core::settings {

// A duration the duration mode offers: how long, the text the settings store for it (French, whatever the
// language in use, so that a settings file reads the same in every version), and the code of its caption.
struct DurationChoice {
    int minutes;
    std::string_view stored;
    std::string_view code;
};

inline constexpr std::array<DurationChoice, 8> DurationChoices{{
    {30, "30 minutes", "C157"},
    {45, "45 minutes", "C158"},
    {60, "1 heure", "C159"},
    {90, "1 heure 30", "C160"},
    {120, "2 heures", "C161"},
    {150, "2 heures 30", "C162"},
    {180, "3 heures", "C163"},
    {240, "4 heures", "C164"},
}};

} // namespace skarpo::core::settings
