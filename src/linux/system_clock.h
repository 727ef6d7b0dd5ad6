#pragma once

#include "core/base/clock.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace skarpo::linux {

// The machine's wall clock, in local time.
class SystemClock : public core::Clock {
  public:
    core::WallTime now() override;
    // The locale's short time format, with seconds added when the format has none.
    std::string timeText(const core::WallTime& time) override;
    // The locale's short date format.
    std::string dateText(const core::WallTime& time) override;

  private:
    // Both are asked for every second: the time's format is made once per locale, and the date's text once
    // per local day and locale.
    std::optional<QLocale> m_timeLocale;
    QString m_timeFormat;
    std::optional<QLocale> m_dateLocale;
    std::int64_t m_dateDay = 0;
    std::string m_dateText;
};

} // namespace skarpo::linux
