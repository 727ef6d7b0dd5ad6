#include "linux/remembered_connection.h"

#include "core/base/failure.h"
#include "linux/config_file.h"

#include <QDir>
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
    const FileRead read = readConfigFile(m_file);
    if (read.state != FileState::Readable || read.bytes.size() > MaxUuidLength + 2)
        return {};
    const QString text = QString::fromUtf8(read.bytes).trimmed();
    return plausibleUuid(text) ? text : QString();
}

void RememberedConnection::remember(const QString& uuid) {
    if (!plausibleUuid(uuid))
        throw Failure("not a connection UUID: " + uuid.toStdString());
    ensureFolder(QFileInfo(m_file).absolutePath());
    writeFileAtomically(m_file, uuid.toUtf8() + '\n');
}

} // namespace skarpo::linux
