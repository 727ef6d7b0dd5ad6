#include "linux/ini_file.h"

#include "core/base/failure.h"
#include "linux/atomic_file.h"
#include "linux/local_file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skarpo::linux {

using core::Failure;
using Status = core::FileSystem::Status;

namespace {

bool sameContents(QSettings& a, QSettings& b) {
    const QStringList keys = a.allKeys();
    if (b.status() != QSettings::NoError || b.allKeys() != keys)
        return false;
    return std::all_of(keys.begin(), keys.end(),
                       [&](const QString& key) { return a.value(key) == b.value(key); });
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// QSettings writes a key's letters beyond ASCII as escapes ("Dur%E9e" for "Durée", "%U65E5" beyond Latin-1),
// which a person reading the file should not have to decode; it reads the letters themselves as well. Only
// those escapes are undone: an escaped ASCII character ('%' itself, '=', ';', ...) stays escaped. Every line
// QSettings writes is a section or a whole entry, its value's line breaks escaped.
QByteArray withPlainKeys(const QByteArray& ini) {
    QList<QByteArray> lines = ini.split('\n');
    for (QByteArray& line : lines) {
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0 || line.startsWith('['))
            continue;
        const QByteArray escaped = line.left(equals);
        QString key;
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            const bool wide = escaped[i] == '%' && i + 5 < escaped.size() && escaped[i + 1] == 'U';
            const qsizetype digits = wide ? 4 : 2;
            int code = escaped[i] == '%' && i + digits + (wide ? 1 : 0) < escaped.size() ? 0 : -1;
            for (qsizetype d = 0; d < digits && code >= 0; ++d) {
                const int digit = hexDigit(escaped[i + 1 + (wide ? 1 : 0) + d]);
                code = digit < 0 ? -1 : code * 16 + digit;
            }
            if (code >= 0x80) {
                key += QChar(static_cast<char16_t>(code));
                i += digits + (wide ? 1 : 0);
            } else {
                key += QLatin1Char(escaped[i]);
            }
        }
        line = key.toUtf8() + line.mid(equals);
    }
    return lines.join('\n');
}

} // namespace

IniFile::Copy::Copy(const QString& path)
    : m_path(path), m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat)) {
    m_settings->allKeys(); // parses every section now, so that status() tells about the whole file
}

IniFile::Copy::~Copy() {
    m_settings.reset();
    QFile::remove(m_path);
}

IniFile::Lock::Lock(const QString& path) : m_file(QFile::encodeName(path + ".lock")) {
    const auto fail = [&](const std::string& reason) {
        throw Failure("cannot lock " + path.toStdString() + " for writing: " + reason, path.toStdString());
    };
    // The holder removes the lock file before it lets go (so that none stays in the user's folder): a
    // descriptor opened on it just before then locks a file that no longer stands at its path, which counts
    // for nothing, and the lock is taken again on the file that does. A second miss in a row is unlikely
    // enough to be reported rather than retried without end.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Close-on-exec: a program started meanwhile must not inherit the lock and keep it after we end.
        m_fd = ::open(m_file.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
        if (m_fd < 0)
            fail(std::strerror(errno));
        int locked;
        do
            locked = ::flock(m_fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            // Never waited for: the window's thread would sleep. Only another copy of the program of the same
            // user holds it, for the few milliseconds a write takes; the caller's failure path tells the
            // user, who can save again.
            const int error = errno;
            ::close(std::exchange(m_fd, -1));
            fail(error == EWOULDBLOCK ? "another process holds its lock" : std::strerror(error));
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(m_fd, &held) == 0 && ::stat(m_file.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return;
        ::close(std::exchange(m_fd, -1));
    }
    fail("its lock file keeps changing");
}

IniFile::Lock::~Lock() {
    // Removed while still held, so that nobody can take this file once we let go (see above).
    ::unlink(m_file.constData());
    ::close(m_fd);
}

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

std::unique_ptr<IniFile::Copy> IniFile::open(const QByteArray& bytes) {
    if (!m_scratch) {
        // The user's runtime folder is usually in memory, where QSettings' flush to the disk costs nothing.
        // It may also be another user's, kept by su or sudo -u: then the temporary folder serves.
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        std::unique_ptr<QTemporaryDir> scratch;
        if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
            scratch = std::make_unique<QTemporaryDir>(runtime + "/skarpo-XXXXXX");
        if (!scratch || !scratch->isValid())
            scratch = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/skarpo-XXXXXX");
        if (!scratch->isValid())
            throw Failure("cannot create a temporary folder: " + scratch->errorString().toStdString(),
                          m_path.toStdString());
        m_scratch = std::move(scratch);
    }
    const QString path = m_scratch->filePath(QString::number(++m_serial) + ".conf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        throw Failure("cannot copy the settings to " + path.toStdString(), m_path.toStdString());
    file.close();
    return std::make_unique<Copy>(path);
}

bool IniFile::read(const std::function<void(QSettings&)>& look) {
    const auto file = LocalFileSystem().readConfigFile(m_path);
    refuseUnreadable(file.status);
    const auto copy = open(file.status == Status::Ok ? QByteArray::fromStdString(file.bytes) : QByteArray());
    look(copy->settings());
    return copy->settings().status() == QSettings::NoError;
}

void IniFile::refuseUnreadable(Status status) const {
    if (status == Status::Folder)
        throw Failure("the settings file " + m_path.toStdString() + " is a folder", m_path.toStdString());
    if (status == Status::Unreadable)
        throw Failure("the settings file " + m_path.toStdString() + " cannot be read; it is left as it is",
                      m_path.toStdString());
}

void IniFile::modify(const std::function<bool(QSettings&, const QByteArray& before)>& change) {
    const QString folder = QFileInfo(m_path).absolutePath();
    ensureFolder(folder, m_path);
    const Lock lock(m_path);

    const LocalFileSystem files;
    const auto file = files.readConfigFile(m_path);
    refuseUnreadable(file.status);

    const QByteArray bytes = QByteArray::fromStdString(file.bytes);
    auto copy = open(bytes);
    if (copy->settings().status() != QSettings::NoError) {
        // The rewrite keeps only what QSettings could read; the file as it was is kept aside first. The
        // contents move to a fresh copy, whose status then tells about the writing alone.
        keepBadCopy(m_path, bytes);
        auto clean = open({});
        for (const QString& key : copy->settings().allKeys())
            clean->settings().setValue(key, copy->settings().value(key));
        copy = std::move(clean);
    }
    QSettings& settings = copy->settings();
    if (!change(settings, bytes))
        return;
    settings.sync();
    const auto read = files.readConfigFile(settings.fileName());
    const QByteArray written = withPlainKeys(QByteArray::fromStdString(read.bytes));
    // QSettings reports no error when its file could not be written in full (QSaveFile's commit overlooks a
    // failed flush), so what it wrote must read back as what it holds before it replaces the file.
    if (settings.status() != QSettings::NoError || read.status != Status::Ok ||
        !sameContents(settings, open(written)->settings()))
        throw Failure("cannot prepare the settings for " + m_path.toStdString(), m_path.toStdString());
    writeFileAtomically(m_path, written);
}

} // namespace skarpo::linux
