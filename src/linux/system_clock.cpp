#include "linux/system_clock.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace skarpo::linux {

using core::WallTime;

WallTime SystemClock::now() {
    const QDateTime local = QDateTime::currentDateTime();
    const QTime t = local.time();
    return {local.toSecsSinceEpoch(), core::TimeOfDay::fromHms(t.hour(), t.minute(), t.second())};
}

std::string SystemClock::timeText(const WallTime& time) {
    // The default locale: the system's unless something set another (tests do).
    const QLocale locale;
    if (locale != m_timeLocale) {
        m_timeFormat = locale.timeFormat(QLocale::ShortFormat);
        if (!m_timeFormat.contains(QLatin1Char('s')))
            m_timeFormat.replace(QRegularExpression(QStringLiteral("(m+)")), QStringLiteral("\\1:ss"));
        m_timeLocale = locale;
    }
    const int s = time.timeOfDay.seconds();
    return locale.toString(QTime(s / 3600, s / 60 % 60, s % 60), m_timeFormat).toStdString();
}

std::string SystemClock::dateText(const WallTime& time) {
    // The local day, as the instant of its midnight at the time's offset from UTC: a new day, or a new offset
    // (summer time, another time zone), gives another.
    const std::int64_t day = time.epochSeconds - time.timeOfDay.seconds();
    const QLocale locale;
    if (day != m_dateDay || locale != m_dateLocale) {
        const QDate date = QDateTime::fromSecsSinceEpoch(time.epochSeconds).date();
        m_dateText = locale.toString(date, QLocale::ShortFormat).toStdString();
        m_dateDay = day;
        m_dateLocale = locale;
    }
    return m_dateText;
}

} // namespace skarpo::linux
