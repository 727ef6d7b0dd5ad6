/*
 * Gives each subsystem its own Qt logging category and writes the reporter's warnings through
 * qCWarning in that category. Only the connection category starts at info level, so its debug
 * lines stay hidden unless a logging rule turns them on.
 */
#include "linux/log_reporter.h"

#include <QString>

namespace skarpo::linux {

using core::Subsystem;

Q_LOGGING_CATEGORY(lcShell, "skarpo.shell")
Q_LOGGING_CATEGORY(lcSchedule, "skarpo.schedule")
// Debug lines (each web check round) only when asked for: QT_LOGGING_RULES="skarpo.connection.debug=true".
Q_LOGGING_CATEGORY(lcConnection, "skarpo.connection", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettings, "skarpo.settings")
Q_LOGGING_CATEGORY(lcI18n, "skarpo.i18n")
Q_LOGGING_CATEGORY(lcWindows, "skarpo.windows")

const QLoggingCategory& loggingCategory(Subsystem subsystem) {
    switch (subsystem) {
    case Subsystem::Shell:
        return lcShell();
    case Subsystem::Schedule:
        return lcSchedule();
    case Subsystem::Connection:
        return lcConnection();
    case Subsystem::Settings:
        return lcSettings();
    case Subsystem::Localisation:
        return lcI18n();
    case Subsystem::Windows:
        return lcWindows();
    }
    // The switch names every listed subsystem; a value outside them, such as one cast from an
    // integer, falls back to the shell category.
    return lcShell();
}

void LogReporter::warning(Subsystem subsystem, const std::string& text) {
    // noquote keeps the quotes and escapes that QDebug puts around a QString out of the log line.
    qCWarning(loggingCategory(subsystem)).noquote() << QString::fromStdString(text);
}

} // namespace skarpo::linux
