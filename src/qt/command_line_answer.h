#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace skarpo::qt {

// What the program says on the terminal instead of starting: the text for each stream and the exit status.
struct CommandLineAnswer {
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
};

// The program's own options: --help and --version are answered (status 0), an unknown option or a stray word
// is refused with the usage (status 2). The commands for the running program (--status [--json], --hang-up,
// --dial, --postpone, --stop-at, --stop-in, --show; one at a time) ask it over `sessionBus` (see
// ProgramClient); a wrong value or two commands at once are refused with the usage. Qt's own options
// (-platform, -style, -session, ...) are let through for QApplication, and so is a command line without
// options: nothing is answered and the program starts. An answer's usage text names the program as
// QCoreApplication::arguments() does, so this needs an application object when it answers.
std::optional<CommandLineAnswer> answerCommandLine(
    const QStringList& arguments, const QString& version,
    const std::function<QDBusConnection()>& sessionBus = [] { return QDBusConnection::sessionBus(); });

// The same for main(), before any application object exists: makes a QCoreApplication (no display needed;
// the session bus for the commands) only to answer, prints the answer and returns the exit status; nothing
// when the program is to start.
std::optional<int> answerCommandLine(int argc, char** argv, const QString& version);

} // namespace skarpo::qt
