#include "platform/linux/system_clock.h"
#include "platform/view/message_boxes.h"
#include "platform/view/window_view.h"
#include "shell/main_window.h"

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

    skarpo::platform::SystemClock clock;
    OfflineInternet internet;
    MemoryRegistry registry;
    skarpo::platform::QtMessageBoxes messages;

    skarpo::shell::MainWindow main({clock, internet, registry, messages,
                                    QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdString()});
    main.Form_Load();
    skarpo::platform::WindowView view(main.form);
    if (main.form.visible())
        view.bringToFront();
    view.startTimers();
    return QApplication::exec();
}
