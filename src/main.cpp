#include "platform/linux/file_registry.h"
#include "platform/linux/local_file_system.h"
#include "platform/linux/system_clock.h"
#include "platform/view/message_boxes.h"
#include "platform/view/qt_tray.h"
#include "platform/view/qt_window_system.h"
#include "platform/view/single_instance.h"
#include "shell/program.h"

#include <QApplication>
#include <QDir>

#include <memory>

namespace {

// Until the system backend is wired in: reports the computer off line.
class OfflineInternet : public skarpo::platform::Internet {
public:
    bool connectedState(std::uint32_t& flags) override {
        flags = 0;
        return false;
    }
    skarpo::platform::InternetHandle open(const std::string&) override { return 0; }
    skarpo::platform::InternetHandle openUrl(skarpo::platform::InternetHandle, const std::string&) override {
        return 0;
    }
    void closeHandle(skarpo::platform::InternetHandle) override {}
    bool autodial() override { return false; }
    bool autodialHangup() override { return false; }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(icons);
    QApplication::setApplicationName(QStringLiteral("skarpo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Skarpo"));
    // The program decides when it ends: a hidden main window still counts as open.
    QApplication::setQuitOnLastWindowClosed(false);

    skarpo::platform::SingleInstance instance;
    if (instance.askRunningInstanceToShow())
        return 0;
    instance.listen();

    skarpo::platform::SystemClock clock;
    OfflineInternet internet;
    const auto registry = skarpo::platform::makeFileRegistry();
    skarpo::platform::QtMessageBoxes messages;
    skarpo::platform::QtTray tray;
    skarpo::platform::QtWindowSystem windows;
    skarpo::platform::LocalFileSystem files;

    skarpo::shell::Program program(
        {clock, internet, *registry, messages, tray, files,
         QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdString()},
        windows);
    tray.setOwner(program.main.form);
    instance.onShowRequest = [&program] { program.showMainWindow(); };
    program.start();
    return QApplication::exec();
}
