#include "qt/command_line_answer.h"

#include "core/base/time_of_day.h"
#include "qt/program_client.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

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
        for (const QCommandLineOption* option : m_commands)
            m_parser.addOption(*option);
        m_parser.addOption(m_json);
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
        else
            m_error = readCommand();
    }

    bool startsProgram() const {
        return m_error.isEmpty() && !m_parser.isSet(m_help) && !m_parser.isSet(m_version) && !m_command;
    }

    // Needs a QCoreApplication: the usage line names the program by its first argument. `bus` is asked for
    // only when the running program is.
    CommandLineAnswer answer(const QString& version, const std::function<QDBusConnection()>& bus) const {
        if (!m_error.isEmpty())
            return {UsageError, {}, QStringLiteral("skarpo: %1\n\n%2").arg(m_error, m_parser.helpText())};
        if (m_parser.isSet(m_help))
            return {0, m_parser.helpText(), {}};
        if (m_parser.isSet(m_version))
            return {0, QStringLiteral("skarpo %1\n").arg(version), {}};
        const ProgramClient program(bus());
        if (m_command == &m_status)
            return program.status(m_parser.isSet(m_json));
        if (m_command == &m_stopAt)
            return program.command(QStringLiteral("SetStopTime"), {m_stopTime});
        if (m_command == &m_stopIn)
            return program.command(QStringLiteral("SetDuration"), {QVariant::fromValue(m_minutes)});
        if (m_command == &m_hangUp)
            return program.command(QStringLiteral("HangUp"));
        if (m_command == &m_dial)
            return program.command(QStringLiteral("Dial"));
        if (m_command == &m_postpone)
            return program.command(QStringLiteral("Postpone"));
        return program.command(QStringLiteral("Show"));
    }

  private:
    QCommandLineParser m_parser;
    const QCommandLineOption m_help{{QStringLiteral("h"), QStringLiteral("help")},
                                    QStringLiteral("Shows this help and exits.")};
    const QCommandLineOption m_version{{QStringLiteral("v"), QStringLiteral("version")},
                                       QStringLiteral("Shows the version and exits.")};
    // The one command for the running program, its value checked; an error text for a wrong one.
    QString readCommand() {
        for (const QCommandLineOption* option : m_commands) {
            if (!m_parser.isSet(*option))
                continue;
            if (m_command)
                return QStringLiteral("--%1 and --%2 cannot be given together.")
                    .arg(m_command->names().constLast(), option->names().constLast());
            m_command = option;
        }
        if (m_parser.isSet(m_json) && m_command != &m_status)
            return QStringLiteral("--json goes with --status.");
        if (m_command == &m_stopAt) {
            // hh:mm or hh:mm:ss, a time of day.
            QString time = m_parser.value(m_stopAt);
            if (time.count(u':') == 1)
                time += QStringLiteral(":00");
            const auto parsed = skarpo::core::TimeOfDay::parse(time.toStdString());
            if (!parsed)
                return QStringLiteral("--stop-at takes a time of day, HH:MM or HH:MM:SS, not '%1'.")
                    .arg(m_parser.value(m_stopAt));
            m_stopTime = QString::fromStdString(parsed->text());
        }
        if (m_command == &m_stopIn) {
            bool number = false;
            m_minutes = m_parser.value(m_stopIn).toUInt(&number);
            if (!number || m_minutes == 0)
                return QStringLiteral("--stop-in takes a number of minutes, not '%1'.")
                    .arg(m_parser.value(m_stopIn));
        }
        return {};
    }

    const QCommandLineOption m_status{
        QStringLiteral("status"), QStringLiteral("Shows the running program's state: on line, the closing, "
                                                 "the stop time, the time left and the postpones left.")};
    const QCommandLineOption m_json{QStringLiteral("json"),
                                    QStringLiteral("With --status: as one JSON object, for scripts.")};
    const QCommandLineOption m_hangUp{QStringLiteral("hang-up"),
                                      QStringLiteral("Closes the Internet connection now.")};
    const QCommandLineOption m_dial{QStringLiteral("dial"),
                                    QStringLiteral("Opens the Internet connection now.")};
    const QCommandLineOption m_postpone{
        QStringLiteral("postpone"),
        QStringLiteral(
            "Moves the coming stop 10 minutes later, while its warning is due (three times at most).")};
    const QCommandLineOption m_stopAt{
        QStringLiteral("stop-at"),
        QStringLiteral("Closes the connection at this time of day (fixed-time mode)."),
        QStringLiteral("HH:MM[:SS]")};
    const QCommandLineOption m_stopIn{
        QStringLiteral("stop-in"),
        QStringLiteral("Closes the connection after this many minutes (duration "
                       "mode): 30, 45, 60, 90, 120, 150, 180 or 240."),
        QStringLiteral("MINUTES")};
    const QCommandLineOption m_show{QStringLiteral("show"),
                                    QStringLiteral("Shows the running program's window.")};
    // The options that ask the running program, in the order the help lists them.
    const QCommandLineOption* const m_commands[7] = {&m_status, &m_hangUp, &m_dial, &m_postpone,
                                                     &m_stopAt, &m_stopIn, &m_show};
    const QCommandLineOption* m_command = nullptr;
    QString m_stopTime;
    uint m_minutes = 0;
    QString m_error;
};

// The command's own connection to the session bus.
const QString CommandConnection = QStringLiteral("skarpo-command");

// The session bus for a command, never one launched for it: libdbus would start a bus daemon of its own on X
// for want of an address, and a command only asks a program already running on the user's bus.
QDBusConnection commandBus() {
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, CommandConnection);
    const QString socket = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") && QFileInfo(socket).exists())
        return QDBusConnection::connectToBus(QStringLiteral("unix:path=") + socket, CommandConnection);
    return QDBusConnection(CommandConnection);
}

} // namespace

std::optional<CommandLineAnswer> answerCommandLine(const QStringList& arguments, const QString& version,
                                                   const std::function<QDBusConnection()>& sessionBus) {
    const ProgramOptions options(arguments);
    if (options.startsProgram())
        return std::nullopt;
    return options.answer(version, sessionBus);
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
    const CommandLineAnswer answer = options.answer(version, commandBus);
    std::fputs(answer.standardOutput.toLocal8Bit().constData(), stdout);
    std::fputs(answer.standardError.toLocal8Bit().constData(), stderr);
    std::fflush(stdout);
    return answer.exitCode;
}

} // namespace skarpo::qt
