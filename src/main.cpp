#include "platform/linux/system_clock.h"
#include "platform/view/message_boxes.h"
#include "platform/view/qt_tray.h"
#include "platform/view/qt_window_system.h"
#include "platform/view/single_instance.h"
#include "shell/program.h"

#include <QApplication>
#include <QDir>

#include <map>
#include <memory>

namespace {

// Until the system backends are wired in: reports the computer off line and keeps settings in memory.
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

class MemoryRegistry : public skarpo::platform::Registry {
public:
    void setKeyPath(const std::string& path) override { m_path = path; }
    std::string keyPath() const override { return m_path; }
    std::string readValue(const std::string& name) override { return m_values[m_path][name]; }
    bool writeValue(const std::string& name, const std::string& data) override {
        m_values[m_path][name] = data;
        return true;
    }
    bool valueExists(const std::string& name, int) override { return m_values[m_path].count(name) > 0; }
    void createKey(const std::string&) override {}

private:
    std::string m_path;
    std::map<std::string, std::map<std::string, std::string>> m_values;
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
    MemoryRegistry registry;
    skarpo::platform::QtMessageBoxes messages;
    skarpo::platform::QtTray tray;
    skarpo::platform::QtWindowSystem windows;

    skarpo::shell::Program program({clock, internet, registry, messages, tray,
                                    QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdString()},
                                   windows);
    tray.setOwner(program.main.form);
    instance.onShowRequest = [&program] { program.showMainWindow(); };
    program.start();
    return QApplication::exec();
}
