#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

#include <csignal>

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

// Readable failure messages for Qt texts (found by argument-dependent lookup: Qt's types live here).
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << ::testing::PrintToString(text.toStdString());
}
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << ::testing::PrintToString(bytes.toStdString());
}

namespace skarpo::test {

// A temporary configuration folder laid out as $XDG_CONFIG_HOME: skarpo/ and autostart/ under it.
class ConfigFolder {
  public:
    ConfigFolder() {
        // Readable by the ordinary user that OrdinaryUser stands for.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadOther | QFile::ExeOther);
    }

    QString root() const { return m_dir.path(); }
    QString settingsFolder() const { return root() + "/skarpo"; }
    QString settingsFile() const { return settingsFolder() + "/skarpo.conf"; }
    QString autostartFolder() const { return root() + "/autostart"; }
    QString autostartFile() const { return autostartFolder() + "/skarpo.desktop"; }

  private:
    QTemporaryDir m_dir;
};

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// File permissions do not stop root, so while this lives file access is checked as user "nobody" (on this
// thread only). Without root it changes nothing: the permissions already apply.
class OrdinaryUser {
  public:
    OrdinaryUser() {
        if (::geteuid() == 0) {
            m_gid = ::setfsgid(65534);
            m_uid = ::setfsuid(65534);
            m_active = true;
        }
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;
    ~OrdinaryUser() {
        if (m_active) {
            ::setfsuid(static_cast<uid_t>(m_uid));
            ::setfsgid(static_cast<gid_t>(m_gid));
        }
    }

  private:
    bool m_active = false;
    int m_uid = 0;
    int m_gid = 0;
};

// Runs `check` as an ordinary user while the file at `path` holds `bytes` and only its owner may write it,
// then expects the file as it was.
template <typename Check> void whileUnreadable(const QString& path, const QByteArray& bytes, Check check) {
    writeBytes(path, bytes);
    QFile::setPermissions(path, QFile::WriteOwner);
    {
        OrdinaryUser user;
        check();
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(readBytes(path), bytes);
}

// Files of this process cannot grow beyond `bytes` while this lives: a full disk, as far as writes can tell.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(qsizetype bytes) {
        ::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead of killing the process
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit tight = m_old;
        tight.rlim_cur = static_cast<rlim_t>(bytes);
        ::setrlimit(RLIMIT_FSIZE, &tight);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, SIG_DFL);
    }

  private:
    rlimit m_old{};
};

} // namespace skarpo::test
