#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace skarpo::core {

// A time of day in whole seconds on one fixed base day. Sums may pass 24:00:00 and differences may be
// negative; the text form drops whole days and the sign, so a sum past midnight reads as the next day's time
// and a difference reads as its distance.
class TimeOfDay {
  public:
    static constexpr int SecondsPerDay = 24 * 60 * 60;

    constexpr TimeOfDay() = default;
    static constexpr TimeOfDay fromSeconds(int seconds) { return TimeOfDay(seconds); }
    static constexpr TimeOfDay fromHms(int hours, int minutes, int seconds) {
        return TimeOfDay(hours * 3600 + minutes * 60 + seconds);
    }
    // Reads "hh:mm:ss" (one or two digits each; hours 0-23, minutes and seconds 0-59); nothing else.
    static std::optional<TimeOfDay> parse(std::string_view text);

    constexpr int seconds() const { return m_seconds; }
    // True for a plain time of day, 00:00:00 to 23:59:59.
    constexpr bool isTimeOfDay() const { return m_seconds >= 0 && m_seconds < SecondsPerDay; }
    // "hh:mm:ss" of the absolute value with whole days dropped.
    std::string text() const;

    constexpr TimeOfDay operator+(TimeOfDay other) const { return TimeOfDay(m_seconds + other.m_seconds); }
    constexpr TimeOfDay operator-(TimeOfDay other) const { return TimeOfDay(m_seconds - other.m_seconds); }
    // Plain comparison on the base day, no wrap-around at midnight.
    constexpr auto operator<=>(const TimeOfDay&) const = default;

  private:
    constexpr explicit TimeOfDay(int seconds) : m_seconds(seconds) {}
    int m_seconds = 0;
};

} // namespace skarpo::core
