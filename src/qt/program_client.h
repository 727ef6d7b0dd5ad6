#pragma once

#include "qt/command_line_answer.h"

#include <QDBusConnection>
#include <QString>
#include <QVariantList>

namespace skarpo::qt {

// The command line's side of the running program's object on the session bus (org.skarpo.Skarpo1): asks it
// and puts its answer as the terminal shows it. It never starts a program: a name without an owner is no
// program running (status 1), as is a missing bus; an error the program answers is its message (status 1).
class ProgramClient {
  public:
    static constexpr int DefaultTimeoutMs = 10000;

    explicit ProgramClient(QDBusConnection bus, int timeoutMs = DefaultTimeoutMs);

    // The program's state in a few lines, or as one JSON object for scripts.
    CommandLineAnswer status(bool json) const;
    // Calls `method` with `arguments`; nothing on standard output when it is done.
    CommandLineAnswer command(const QString& method, const QVariantList& arguments = {}) const;

  private:
    QDBusConnection m_bus;
    int m_timeoutMs;
};

} // namespace skarpo::qt
