#pragma once

#include "core/base/file_system.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace skarpo::linux {

// The settings file, read and written in QSettings' INI format.
//
// QSettings never works on the file itself: it keeps one process-wide cache per file path, reuses it while
// the file's size and time look unchanged, and keeps a change whose writing failed in that cache, where later
// reads see it and later instances try to write it again. Each operation instead hands QSettings a private
// copy of the bytes it just read, under a name never used before, and writes the resulting bytes back itself.
class IniFile {
  public:
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }

    // Reads the file once and runs `look` over its contents (over nothing when the file is missing). Gives
    // whether QSettings read it as a whole; when not, `look` sees what it could read. Throws
    // skarpo::core::Failure, naming the file, when the file is a folder or cannot be read (anything but a
    // regular file, or one too large to be a settings file).
    bool read(const std::function<void(QSettings&)>& look);

    // Runs `change` over the file's contents (and its bytes as they were) and, when it reports a change,
    // replaces the file atomically and flushed to the disk; all under a lock (see Lock), so that another copy
    // of the program writing at the same moment cannot lose this change, nor this one its change. Fails at
    // once while another holds the lock. A file that is a folder or unreadable is left alone and the change
    // fails; a file that QSettings could not read as a whole is first kept beside it (see keepBadCopy), then
    // rebuilt from what could be read. Names are written as they are, UTF-8 included. Throws
    // skarpo::core::Failure, naming the file, when the change cannot be written.
    void modify(const std::function<bool(QSettings&, const QByteArray& before)>& change);

  private:
    // QSettings over a private copy; the copy is removed with it.
    class Copy {
      public:
        explicit Copy(const QString& path);
        Copy(const Copy&) = delete;
        Copy& operator=(const Copy&) = delete;
        ~Copy();
        QSettings& settings() { return *m_settings; }

      private:
        QString m_path;
        std::unique_ptr<QSettings> m_settings;
    };

    // An exclusive lock on `<file>.lock` for one change, taken without waiting. flock() on an open
    // descriptor: the kernel lets it go when its holder ends, however it ends, so a writer killed at any
    // moment never keeps the next one out.
    class Lock {
      public:
        explicit Lock(const QString& path);
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        ~Lock();

      private:
        QByteArray m_file;
        int m_fd = -1;
    };

    std::unique_ptr<Copy> open(const QByteArray& bytes);
    // Throws for a file that is a folder or cannot be read.
    void refuseUnreadable(core::FileSystem::Status status) const;

    QString m_path;
    std::unique_ptr<QTemporaryDir> m_scratch;
    int m_serial = 0;
};

} // namespace skarpo::linux
