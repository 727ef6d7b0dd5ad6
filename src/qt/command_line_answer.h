#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace skarpo::qt {

// What the program says on the terminal instead of starting: the text for each stream and the exit status.
struct CommandLineAnswer {
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
};

// The program's own options: --help and --version are answered (status 0), an unknown option or a stray word
// is refused with the usage (status 2). Qt's own options (-platform, -style, -session, ...) are let through
// for QApplication, and so is a command line without options: nothing is answered and the program starts.
// Composing the help text needs a QCoreApplication; answerCommandLine(argc, argv, ...) makes one when none
// exists.
std::optional<CommandLineAnswer> answerCommandLine(const QStringList& arguments, const QString& version);

// The same for main(), before any application object exists (no display needed); prints the answer.
// Returns the exit status when the program must end here.
std::optional<int> answerCommandLine(int argc, char** argv, const QString& version);

} // namespace skarpo::qt
