#include "core/app/application.h"
#include "core/connection/connection_monitor.h"
#include "core/windows/about.h"
#include "linux/autostart_entry.h"
#include "linux/local_file_system.h"
#include "linux/log_reporter.h"
#include "linux/settings_file.h"
#include "linux/system_clock.h"
#include "linux/system_information_tool.h"
#include "linux/system_network.h"
#include "qt/command_line_answer.h"
#include "qt/desktop_notifications.h"
#include "qt/desktop_style.h"
#include "qt/main_window.h"
#include "qt/qt_desktop.h"
#include "qt/qt_message_boxes.h"
#include "qt/qt_secondary_windows.h"
#include "qt/qt_tray.h"
#include "qt/single_instance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QThreadPool>
#include <QTimer>

#include <memory>
#include <string_view>

int main(int argc, char** argv) {
    // --help, --version and a wrong option are answered before anything reaches the display, the running
    // program or a bus.
    const auto& version = skarpo::core::windows::About::ProgramVersion;
    if (const auto status = skarpo::qt::answerCommandLine(
            argc, argv,
            QStringLiteral("%1.%2.%3").arg(version.major).arg(version.minor).arg(version.revision)))
        return *status;

    QApplication app(argc, argv);
    Q_INIT_RESOURCE(icons);
    skarpo::qt::DesktopStyle::install();
    // Qt's painter fills tall spans (the style's group box frames) on the global thread pool, whose threads
    // otherwise linger 30 s after the window's first paint; nothing else of the program uses that pool.
    QThreadPool::globalInstance()->setExpiryTimeout(1000);
    // Names the program's windows to the window system (the class in WM_CLASS). No display name: Qt would
    // add it to every title not already ending with it, and each title is exactly the program's text.
    QApplication::setApplicationName(QStringLiteral("skarpo"));
    // The installed desktop entry's name: desktops match the windows to its name and icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.skarpo.Skarpo"));
    // The program decides when it ends: a hidden main window still counts as open.
    QApplication::setQuitOnLastWindowClosed(false);

    // Before anything else is made: a start that finds the program running leaves once it has shown itself.
    skarpo::qt::SingleInstance instance(QDBusConnection::sessionBus());
    if (instance.claim() == skarpo::qt::SingleInstance::Claim::RunningProgramShown)
        return 0;

    skarpo::linux::LogReporter reporter;
    skarpo::linux::SystemClock clock;
    QStringList sites;
    for (std::string_view site : skarpo::core::connection::TestSites)
        sites << QString::fromUtf8(site.data(), static_cast<qsizetype>(site.size()));
    const std::string_view agent = skarpo::core::connection::CheckAgent;
    skarpo::linux::SystemNetwork network(
        skarpo::linux::SystemNetwork::systemOptions(
            sites, QString::fromUtf8(agent.data(), static_cast<qsizetype>(agent.size()))),
        reporter);
    const QString configHome = skarpo::linux::userConfigHome();
    skarpo::linux::SettingsFile settingsFile(configHome + QStringLiteral("/skarpo"));
    skarpo::linux::AutostartEntry autostart(configHome + QStringLiteral("/autostart"));
    skarpo::qt::QtMessageBoxes messages;
    // The notification icon follows the panel's watcher on the session bus; its Id and Title are the
    // program's name, which the application name ("skarpo", for WM_CLASS) is not.
    skarpo::qt::QtTray tray(reporter, QStringLiteral("Skarpo"), QDBusConnection::sessionBus());
    skarpo::qt::QtDesktop desktop;
    skarpo::linux::LocalFileSystem files;
    skarpo::linux::SystemInformationTool systemInformation(qEnvironmentVariable("PATH"));
    // The warning reaches the desktop's notices too, under the installed entry's name and icon.
    skarpo::qt::DesktopNotifications notifications(
        reporter, QDBusConnection::sessionBus(),
        {QStringLiteral("Skarpo"), QStringLiteral("org.skarpo.Skarpo"), QStringLiteral("org.skarpo.Skarpo")});

    skarpo::qt::QtSecondaryWindows secondary(messages, reporter, desktop, systemInformation);

    skarpo::core::app::Application program(
        {clock, network, settingsFile, autostart, messages, tray, files, secondary,
         QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdString(),
         QCoreApplication::applicationFilePath().toStdString(), reporter, notifications});
    // The program ends with its last window; not while the window system is still telling of it.
    program.onEnd = [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); };
    instance.answerLaterStarts([&program] { return program.showMainWindow(); });
    // Scripts read and command the program as the window does, until the event loop ends.
    instance.busObject().serve(program, reporter);
    program.start();
    // Made once start-up is over, so that a window started hidden never shows, nor one start-up closed.
    skarpo::qt::MainWindow window(program, reporter);
    if (program.startupCompleted() &&
        program.windowState() == skarpo::core::app::Application::WindowState::Shown)
        window.bringToFront();
    window.startTimers();
    // Joined once the window is on the screen: joining the system bus waits on its daemon, and
    // NetworkManager's first answers come after the window anyway (the kernel's routes stand in until they
    // do).
    network.start();
    const int status = QApplication::exec();
    instance.busObject().stopServing();
    return status;
}
