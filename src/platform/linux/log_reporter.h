#pragma once

#include "platform/reporter.h"

#include <QLoggingCategory>

namespace skarpo::platform {

// One logging category per subsystem, so that QT_LOGGING_RULES can turn one subsystem's messages on or off
// ("skarpo.settings.warning=false").
Q_DECLARE_LOGGING_CATEGORY(lcShell)
Q_DECLARE_LOGGING_CATEGORY(lcSchedule)
Q_DECLARE_LOGGING_CATEGORY(lcConnection)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcI18n)
Q_DECLARE_LOGGING_CATEGORY(lcWindows)

const QLoggingCategory& loggingCategory(Subsystem subsystem);

// The log through Qt's message handler: qCWarning in the subsystem's category, which reaches the journal
// (through the desktop session) or the terminal.
class LogReporter final : public Reporter {
  public:
    void warning(Subsystem subsystem, const std::string& text) override;
};

} // namespace skarpo::platform
