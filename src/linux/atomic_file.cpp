#include "linux/atomic_file.h"

#include "core/base/failure.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace skarpo::linux {

using core::Failure;

namespace {

// Flushes a folder's entries (a rename in it) to the disk; best effort.
void syncFolder(const QString& folder) {
    // Without this the rename could be lost on a power cut even though the data reached the disk. Some file
    // systems refuse fsync on folders; the data is safe there as far as they allow, so errors are ignored.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Replaces the file (see writeFileAtomically); the reason when it cannot.
std::optional<std::string> replaceFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes a temporary file beside the target and renames it over the target on commit; without
    // commit the target stays as it was. Unbuffered, because a write that fails while QSaveFile flushes its
    // buffer in commit() goes unnoticed (Qt 6.4 then commits a truncated file); and the data is flushed here,
    // because commit() ignores a failing flush to the disk, where a full disk may only show.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() ||
        ::fdatasync(file.handle()) != 0 || !file.commit())
        return "cannot write " + path.toStdString() + ": " + file.errorString().toStdString();
    // QSaveFile replaces the target of a symbolic link, in the target's folder.
    syncFolder(QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath());
    return std::nullopt;
}

} // namespace

void ensureFolder(const QString& folder, const QString& about) {
    // Folders made here are the user's alone, as the base directory rules ask for.
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(path).isDir())
        return;
    ensureFolder(QFileInfo(path).absolutePath(), about);
    if (!QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
        !QFileInfo(path).isDir())
        throw Failure("cannot create the folder " + folder.toStdString(), about.toStdString());
}

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    if (const auto reason = replaceFile(path, bytes))
        throw Failure(*reason, path.toStdString());
}

QString keepBadCopy(const QString& path, const QByteArray& bytes) {
    return keepCopy(path, QStringLiteral("bad"), bytes);
}

QString keepCopy(const QString& path, const QString& kind, const QByteArray& bytes) {
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(12);
    const QString copy = path + u'.' + kind + u'-' + QString::fromLatin1(digest);
    if (!QFileInfo::exists(copy))
        if (const auto reason = replaceFile(copy, bytes))
            throw Failure(*reason, path.toStdString());
    return copy;
}

} // namespace skarpo::linux
