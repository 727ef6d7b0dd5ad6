#include "platform/linux/file_registry.h"
#include "platform/linux/file_registry_values.h"
#include "platform/linux/local_file_system.h"
#include "platform/linux/log_reporter.h"
#include "platform/linux/system_clock.h"
#include "platform/linux/system_information.h"
#include "platform/linux/system_internet.h"
#include "platform/view/message_boxes.h"
#include "platform/view/qt_desktop.h"
#include "platform/view/qt_tray.h"
#include "platform/view/qt_window_system.h"
#include "platform/view/single_instance.h"
#include "shell/program.h"

#include <QApplication>
#include <QDir>

#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(icons);
    // Names the program's windows to the window system (the class in WM_CLASS). No display name: Qt would
    // add it to every title not already ending with it, and each title is exactly the program's text.
    QApplication::setApplicationName(QStringLiteral("skarpo"));
    // The program decides when it ends: a hidden main window still counts as open.
    QApplication::setQuitOnLastWindowClosed(false);

    skarpo::platform::SingleInstance instance;
    if (instance.askRunningInstanceToShow())
        return 0;
    instance.listen();

    skarpo::platform::SystemClock clock;
    const auto internet = skarpo::platform::makeSystemInternet();
    const auto registry = skarpo::platform::makeFileRegistry();
    skarpo::platform::QtMessageBoxes messages;
    skarpo::platform::QtTray tray;
    skarpo::platform::QtWindowSystem windows;
    skarpo::platform::QtDesktop desktop;
    // The About window reads the same settings file through a component of its own, read only.
    skarpo::platform::FileRegistryValues registryValues(skarpo::platform::makeFileRegistry(), [] {
        return skarpo::platform::systemInformationCommand(qEnvironmentVariable("PATH"));
    });

    skarpo::platform::LocalFileSystem files;
    skarpo::platform::LogReporter reporter;

    skarpo::shell::Program program({clock, *internet, *registry, messages, tray, files,
                                    QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdString(),
                                    reporter},
                                   {desktop, registryValues}, windows);
    tray.setOwner(program.main.form);
    instance.onShowRequest = [&program] { return program.showMainWindow(); };
    program.start();
    return QApplication::exec();
}
