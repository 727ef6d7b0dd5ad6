/*
 * Keeps one connection UUID in a small state file across runs. defaultFile picks the path,
 * remember checks a UUID and writes it atomically after making its folder, and uuid reads it back.
 * Anything unreadable or implausible reads as an empty text.
 */
#include "linux/remembered_connection.h"

#include "core/base/failure.h"
#include "linux/atomic_file.h"
#include "linux/local_file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace skarpo::linux {

using core::Failure;

namespace {

// NetworkManager's UUIDs are 36 characters; anything longer, or with spaces or control characters, is not
// one of ours.
constexpr qsizetype MaxUuidLength = 128;

bool plausibleUuid(const QString& text) {
    if (text.isEmpty() || text.size() > MaxUuidLength)
        return false;
    // Spaces, control characters, DEL and every non-ASCII character are refused; "ab cd" fails on
    // its space.
    for (const QChar c : text)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            return false;
    return true;
}

} // namespace

QString RememberedConnection::defaultFile() {
    QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(stateHome))
        stateHome = QDir::homePath() + QStringLiteral("/.local/state");
    return stateHome + QStringLiteral("/skarpo/last-connection");
}

QString RememberedConnection::uuid() const {
    // The UUID and its line end, at most.
    const auto read = LocalFileSystem().readFile(QFile::encodeName(m_file).toStdString(),
                                                 static_cast<std::size_t>(MaxUuidLength) + 2);
    if (read.status != core::FileSystem::Status::Ok)
        return {};
    const QString text = QString::fromStdString(read.bytes).trimmed();
    return plausibleUuid(text) ? text : QString();
}

void RememberedConnection::remember(const QString& uuid) {
    // Checking before writing means uuid() accepts whatever remember stored.
    if (!plausibleUuid(uuid))
        throw Failure("not a connection UUID: " + uuid.toStdString());
    ensureFolder(QFileInfo(m_file).absolutePath(), m_file);
    writeFileAtomically(m_file, uuid.toUtf8() + '\n');
}

} // namespace skarpo::linux
