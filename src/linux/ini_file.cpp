#include "linux/ini_file.h"

#include "core/base/failure.h"
#include "linux/atomic_file.h"
#include "linux/local_file_system.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

#include <algorithm>
#include <utility>

namespace skarpo::linux {

using core::Failure;
using Status = core::FileSystem::Status;

namespace {

// Another instance of the program may be saving at the same moment; its lock is held for milliseconds.
constexpr int lockWaitMs = 5000;
// A lock older than this is taken as stale even when its process id tells nothing: one left empty by a
// program killed while taking it, or one held far longer than any write takes.
constexpr int staleLockMs = 3000;

// QLockFile::tryLock(timeout) doubles its pauses (0.1, 0.2, ... 3.2 s), so a stale lock that turns stale just
// after one look may not be looked at again before the time is up; look every 50 ms instead.
bool takeLock(QLockFile& lock) {
    QElapsedTimer waited;
    waited.start();
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || waited.hasExpired(lockWaitMs))
            return false;
        QThread::msleep(50);
    }
    return true;
}

bool sameContents(QSettings& a, QSettings& b) {
    const QStringList keys = a.allKeys();
    if (b.status() != QSettings::NoError || b.allKeys() != keys)
        return false;
    return std::all_of(keys.begin(), keys.end(),
                       [&](const QString& key) { return a.value(key) == b.value(key); });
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

void IniFile::read(const std::function<void(QSettings&)>& look) {
    const auto file = LocalFileSystem().readConfigFile(m_path);
    look(open(file.status == Status::Ok ? QByteArray::fromStdString(file.bytes) : QByteArray())->settings());
}

void IniFile::checkReadable() {
    const auto file = LocalFileSystem().readConfigFile(m_path);
    refuseUnreadable(file.status);
    if (file.status == Status::Ok &&
        open(QByteArray::fromStdString(file.bytes))->settings().status() != QSettings::NoError)
        throw Failure("the settings file " + m_path.toStdString() +
                          " cannot be read in full; it is left as it is",
                      m_path.toStdString());
}

void IniFile::refuseUnreadable(Status status) const {
    if (status == Status::Folder)
        throw Failure("the settings file " + m_path.toStdString() + " is a folder", m_path.toStdString());
    if (status == Status::Unreadable)
        throw Failure("the settings file " + m_path.toStdString() + " cannot be read; it is left as it is",
                      m_path.toStdString());
}

void IniFile::modify(const std::function<bool(QSettings&)>& change) {
    const QString folder = QFileInfo(m_path).absolutePath();
    ensureFolder(folder, m_path);
    QLockFile lock(m_path + ".lock");
    lock.setStaleLockTime(staleLockMs);
    if (!takeLock(lock))
        throw Failure("cannot lock " + m_path.toStdString() + " for writing", m_path.toStdString());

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
    if (!change(settings))
        return;
    settings.sync();
    const auto read = files.readConfigFile(settings.fileName());
    const QByteArray written = QByteArray::fromStdString(read.bytes);
    // QSettings reports no error when its file could not be written in full (QSaveFile's commit overlooks a
    // failed flush), so what it wrote must read back as what it holds before it replaces the file.
    if (settings.status() != QSettings::NoError || read.status != Status::Ok ||
        !sameContents(settings, open(written)->settings()))
        throw Failure("cannot prepare the settings for " + m_path.toStdString(), m_path.toStdString());
    writeFileAtomically(m_path, written);
}

} // namespace skarpo::linux
