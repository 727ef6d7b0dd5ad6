/*
 * Parses and writes times of day as hours, minutes and seconds separated by colons.
 */
#include "core/base/time_of_day.h"

#include <cstdio>
#include <cstdlib>

namespace skarpo::core {

namespace {

// One or two decimal digits; advances `pos`.
std::optional<int> readNumber(std::string_view text, std::size_t& pos) {
    int value = 0;
    std::size_t digits = 0;
    // At most two digits, so "123:00:00" stops after 12 and then fails for want of a colon.
    while (pos < text.size() && digits < 2 && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<TimeOfDay> TimeOfDay::parse(std::string_view text) {
    std::size_t pos = 0;
    int parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != ':')
                return std::nullopt;
            ++pos;
        }
        const auto number = readNumber(text, pos);
        if (!number)
            return std::nullopt;
        parts[i] = *number;
    }
    // The whole text must be used; one-digit parts pass, so "7:5:0" gives 07:05:00.
    if (pos != text.size() || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    return fromHms(parts[0], parts[1], parts[2]);
}

std::string TimeOfDay::text() const {
    // Wrapped into one day, so any stored value writes as two-digit fields; 3661 seconds gives
    // 01:01:01.
    const int s = std::abs(m_seconds) % SecondsPerDay;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return buffer;
}

} // namespace skarpo::core
