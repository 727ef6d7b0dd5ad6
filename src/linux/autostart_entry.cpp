/*
 * Reads and writes the program's desktop file in the autostart folder through DesktopEntry. The
 * state methods, exists, program and enabled, read the file afresh on each call; program() gives
 * the first Exec argument unless the entry is missing, unparsable or turned off. enable and
 * disable both go through load, which keeps every line already in the file, set only their own
 * keys, and then save through an atomic replace. Any file that cannot be read or is a folder stops
 * the write with a Failure rather than overwriting it.
 */
#include "linux/autostart_entry.h"

#include "core/base/failure.h"
#include "linux/atomic_file.h"
#include "linux/desktop_entry.h"
#include "linux/local_file_system.h"

#include <QDir>

#include <utility>

namespace skarpo::linux {

using core::Failure;
using Status = core::FileSystem::Status;

namespace {

const QString fileName = QStringLiteral("skarpo.desktop");

// The keys that make the entry a launcher of this program, whatever state it is in.
void setCommonKeys(DesktopEntry& entry, const QString& exec) {
    entry.setValue("Type", "Application");
    entry.setValue("Name", "Skarpo");
    entry.setValue("Exec", exec);
    entry.setValue("Icon", "org.skarpo.Skarpo");
    entry.setValue("Terminal", "false");
}

} // namespace

AutostartEntry::AutostartEntry(QString folder) : m_folder(std::move(folder)) {}

QString AutostartEntry::filePath() const {
    return QDir(m_folder).filePath(fileName);
}

bool AutostartEntry::exists() const {
    // Missing, Folder and TooLarge count as absent; an Unreadable file counts as there, because
    // something does sit at the path.
    const Status status = LocalFileSystem().readConfigFile(filePath()).status;
    return status == Status::Ok || status == Status::Unreadable;
}

QString AutostartEntry::program() const {
    const auto file = LocalFileSystem().readConfigFile(filePath());
    if (file.status != Status::Ok)
        return {};
    const auto entry = DesktopEntry::parse(QByteArray::fromStdString(file.bytes));
    // Either key alone turns the entry off, even though its Exec line is still there.
    if (!entry || entry->value("Hidden") == "true" || entry->value("X-GNOME-Autostart-enabled") == "false")
        return {};
    // A missing Exec becomes the empty text, which splits into an empty list and so gives the
    // empty program.
    const auto arguments = splitExecValue(entry->value("Exec").value_or(QString()));
    if (!arguments || arguments->isEmpty())
        return {};
    return arguments->first();
}

bool AutostartEntry::enabled() {
    return !program().isEmpty();
}

void AutostartEntry::enable(const std::string& programFile) {
    const QString program = QString::fromStdString(programFile);
    // Checked before anything is read, so a refused path leaves the file as it was.
    if (program.contains(u'='))
        throw Failure("a program path with '=' cannot be started from a desktop entry: " +
                          program.toStdString(),
                      filePath().toStdString());
    // Groups and keys this code does not set are kept, so only the launcher keys and the two
    // on/off keys change.
    DesktopEntry entry = load();
    setCommonKeys(entry, execValueForProgram(program));
    // Hidden is removed rather than set to false, so that the on state is the desktop's default.
    entry.remove("Hidden");
    entry.setValue("X-GNOME-Autostart-enabled", "true");
    save(entry);
}

void AutostartEntry::disable() {
    DesktopEntry entry = load();
    // The program's path stays for the user to see; an entry made off from the start gets a plain command.
    setCommonKeys(entry, entry.value("Exec").value_or("skarpo"));
    entry.setValue("Hidden", "true");
    entry.setValue("X-GNOME-Autostart-enabled", "false");
    save(entry);
}

DesktopEntry AutostartEntry::load() const {
    const auto file = LocalFileSystem().readConfigFile(filePath());
    switch (file.status) {
    case Status::Missing:
        return DesktopEntry();
    case Status::Folder:
        throw Failure("the autostart entry " + filePath().toStdString() + " is a folder",
                      filePath().toStdString());
    case Status::Unreadable:
    case Status::TooLarge:
        // Rewriting it would lose whatever it holds.
        throw Failure("the autostart entry " + filePath().toStdString() + " cannot be read",
                      filePath().toStdString());
    case Status::Ok:
        break;
    }
    const QByteArray bytes = QByteArray::fromStdString(file.bytes);
    if (auto entry = DesktopEntry::parse(bytes))
        return *entry;
    // A file that is not a well-formed entry is copied aside first; if that copy fails the Failure
    // stops the rebuild, and the file is not replaced.
    keepBadCopy(filePath(), bytes);
    return DesktopEntry();
}

void AutostartEntry::save(const DesktopEntry& entry) const {
    // A folder that cannot be made is reported under the entry's file, the one the user would look
    // for.
    ensureFolder(m_folder, filePath());
    writeFileAtomically(filePath(), entry.toBytes());
}

} // namespace skarpo::linux
