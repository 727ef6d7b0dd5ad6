#include "linux/system_information.h"

#include "core/base/command_line.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>

#include <array>

namespace skarpo::linux {

using core::quoteArgument;

namespace {

// Tools that tell what the machine is and holds, in order of preference: KDE's information centre, the GTK
// system profilers, a processor and memory report, then the system monitors of GNOME and MATE, which show the
// system's resources.
constexpr std::array tools = {"kinfocenter",          "hardinfo2",          "hardinfo", "cpu-x",
                              "gnome-system-monitor", "mate-system-monitor"};

} // namespace

std::string systemInformationCommand(const QString& searchPath) {
    QStringList folders;
    for (const QString& folder : searchPath.split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    // An empty list would make findExecutable search the process's own PATH.
    if (folders.isEmpty())
        return {};
    for (const char* tool : tools) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(tool), folders);
        if (!found.isEmpty())
            return quoteArgument(found.toStdString());
    }
    return {};
}

} // namespace skarpo::linux
