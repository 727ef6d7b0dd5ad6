#include "linux/system_information_tool.h"

#include "core/base/attempt.h"
#include "core/base/command_line.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>

#include <array>
#include <utility>

namespace skarpo::linux {

namespace {

// Tools that tell what the machine is and holds, in order of preference: KDE's information centre, the GTK
// system profilers, a processor and memory report, then the system monitors of GNOME and MATE, which show the
// system's resources.
constexpr std::array tools = {"kinfocenter",          "hardinfo2",          "hardinfo", "cpu-x",
                              "gnome-system-monitor", "mate-system-monitor"};

// Where the settings name the folder of the tool's file.
constexpr char ToolFolderKey[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr char ToolFolderValue[] = "MSINFO";

} // namespace

SystemInformationTool::SystemInformationTool(std::unique_ptr<SettingsFile> settings, QString searchPath,
                                             core::Reporter& reporter)
    : m_settings(std::move(settings)), m_searchPath(std::move(searchPath)), m_reporter(reporter) {}

std::string SystemInformationTool::commandLine() {
    QStringList folders;
    for (const QString& folder : m_searchPath.split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    // An empty list would make findExecutable search the process's own PATH.
    if (folders.isEmpty())
        return {};
    for (const char* tool : tools) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(tool), folders);
        if (!found.isEmpty())
            return core::quoteArgument(found.toStdString());
    }
    return {};
}

std::string SystemInformationTool::toolFolder() {
    std::string folder;
    core::attempt(m_reporter, core::Subsystem::Windows, "reading the system-information tool's folder", [&] {
        m_settings->setKeyPath(ToolFolderKey);
        folder = m_settings->readValue(ToolFolderValue);
    });
    return folder;
}

} // namespace skarpo::linux
