#include "linux/system_information_tool.h"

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

} // namespace

SystemInformationTool::SystemInformationTool(QString searchPath) : m_searchPath(std::move(searchPath)) {}

std::string SystemInformationTool::toolPath() {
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
            return found.toStdString();
    }
    return {};
}

} // namespace skarpo::linux
