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
    QString format = locale.timeFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1Char('s')))
        format.replace(QRegularExpression(QStringLiteral("(m+)")), QStringLiteral("\\1:ss"));
    const int s = time.timeOfDay.seconds();
    return locale.toString(QTime(s / 3600, s / 60 % 60, s % 60), format).toStdString();
}

std::string SystemClock::dateText(const WallTime& time) {
    const QDate date = QDateTime::fromSecsSinceEpoch(time.epochSeconds).date();
    return QLocale().toString(date, QLocale::ShortFormat).toStdString();
}

} // namespace skarpo::linux
