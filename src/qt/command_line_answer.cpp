#include "qt/command_line_answer.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace skarpo::qt {

namespace {

constexpr int UsageError = 2;

// The options QGuiApplication and QApplication read themselves (their documented ones), with whether each
// takes a value. They stay out of the help text; QApplication consumes them later.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption QtOptions[] = {
    {"platform", true},        {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},        {"qwindowtitle", true},  {"session", true},
    {"display", true},         {"geometry", true},           {"style", true},         {"stylesheet", true},
    {"qmljsdebugger", true},   {"reverse", false},           {"widgetcount", false},
};

// The command line read once; the help text is composed only when it is asked for.
class ProgramOptions {
  public:
    explicit ProgramOptions(const QStringList& arguments) {
        // Qt's own options take one dash ("-platform xcb"); ours take one or two ("-h", "--help").
        m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        m_parser.setApplicationDescription(QStringLiteral(
            "Watches the Internet connection and closes it at a fixed time of day or after a\n"
            "chosen duration. Without options, starts the program, or shows the window of the\n"
            "one already running."));
        m_parser.addOption(m_help);
        m_parser.addOption(m_version);
        for (const QtOption& qtOption : QtOptions) {
            QCommandLineOption option(QString::fromLatin1(qtOption.name));
            if (qtOption.takesValue)
                option.setValueName(QStringLiteral("value"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            m_parser.addOption(option);
        }
        if (!m_parser.parse(arguments))
            m_error = m_parser.errorText();
        else if (!m_parser.positionalArguments().isEmpty())
            m_error =
                QStringLiteral("Unexpected argument '%1'.").arg(m_parser.positionalArguments().constFirst());
    }

    bool startsProgram() const {
        return m_error.isEmpty() && !m_parser.isSet(m_help) && !m_parser.isSet(m_version);
    }

    // Needs a QCoreApplication: the usage line names the program by its first argument.
    CommandLineAnswer answer(const QString& version) const {
        if (!m_error.isEmpty())
            return {UsageError, {}, QStringLiteral("skarpo: %1\n\n%2").arg(m_error, m_parser.helpText())};
        if (m_parser.isSet(m_help))
            return {0, m_parser.helpText(), {}};
        return {0, QStringLiteral("skarpo %1\n").arg(version), {}};
    }

  private:
    QCommandLineParser m_parser;
    const QCommandLineOption m_help{{QStringLiteral("h"), QStringLiteral("help")},
                                    QStringLiteral("Shows this help and exits.")};
    const QCommandLineOption m_version{{QStringLiteral("v"), QStringLiteral("version")},
                                       QStringLiteral("Shows the version and exits.")};
    QString m_error;
};

} // namespace

std::optional<CommandLineAnswer> answerCommandLine(const QStringList& arguments, const QString& version) {
    const ProgramOptions options(arguments);
    if (options.startsProgram())
        return std::nullopt;
    return options.answer(version);
}

std::optional<int> answerCommandLine(int argc, char** argv, const QString& version) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const ProgramOptions options(arguments);
    if (options.startsProgram())
        return std::nullopt;
    // A QCoreApplication needs no display: the answer comes even where no window could open. It is made only
    // here, so a program that starts makes its QApplication first.
    int coreArgc = argc;
    std::optional<QCoreApplication> core;
    if (QCoreApplication::instance() == nullptr)
        core.emplace(coreArgc, argv);
    const CommandLineAnswer answer = options.answer(version);
    std::fputs(answer.standardOutput.toLocal8Bit().constData(), stdout);
    std::fputs(answer.standardError.toLocal8Bit().constData(), stderr);
    std::fflush(stdout);
    return answer.exitCode;
}

} // namespace skarpo::qt
