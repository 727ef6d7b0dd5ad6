#pragma once

// GNU extensions (-std=gnu++20) predefine `linux`, which would break every `namespace skarpo::linux`;
// the build keeps CMAKE_CXX_EXTENSIONS OFF.
#ifdef linux
#error "`linux` is a macro here: build without GNU extensions (CMAKE_CXX_EXTENSIONS OFF)"
#endif

#include "core/base/reporter.h"

#include <QLoggingCategory>

namespace skarpo::linux {

// One logging category per subsystem, so that QT_LOGGING_RULES can turn one subsystem's messages on or off
// ("skarpo.settings.warning=false").
Q_DECLARE_LOGGING_CATEGORY(lcShell)
Q_DECLARE_LOGGING_CATEGORY(lcSchedule)
Q_DECLARE_LOGGING_CATEGORY(lcConnection)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcI18n)
Q_DECLARE_LOGGING_CATEGORY(lcWindows)

const QLoggingCategory& loggingCategory(core::Subsystem subsystem);

// The log through Qt's message handler: qCWarning in the subsystem's category, which reaches the journal
// (through the desktop session) or the terminal.
class LogReporter final : public core::Reporter {
  public:
    void warning(core::Subsystem subsystem, const std::string& text) override;
};

} // namespace skarpo::linux
