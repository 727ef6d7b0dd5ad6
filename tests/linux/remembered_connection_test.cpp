/*
 * Checks that RememberedConnection finds its file under XDG_STATE_HOME or HOME, keeps one
 * remembered value on disk between instances in a folder only the user can enter, and reads
 * anything malformed as nothing. Each instance is built over a file path. remember() writes the
 * value, and uuid() reads it back, giving an empty string when there is nothing usable. Every test
 * works inside its own temporary folder, so no real user state is touched.
 */
#include "core/base/failure.h"
#include "linux/remembered_connection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>

using skarpo::linux::RememberedConnection;

namespace {

// Every path a test uses is built under m_dir, which is removed when the test ends.
class RememberedConnectionTest : public ::testing::Test {
  protected:
    // An invalid temporary folder would turn every path into a relative one, so the test stops
    // here.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    void write(const QString& file, const QByteArray& bytes) {
        // QFile does not make folders, so the parent is created first and a file can be placed at
        // any depth.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    QTemporaryDir m_dir;
};

TEST_F(RememberedConnectionTest, TheFileLivesUnderTheStateHome) {
    const QByteArray home = qgetenv("HOME");
    setenv("HOME", qPrintable(path(QStringLiteral("home"))), 1);
    // Both an empty and a relative XDG_STATE_HOME must be ignored, falling back to
    // HOME/.local/state.
    for (const char* stateHome : {"", "relative/state"}) {
        setenv("XDG_STATE_HOME", stateHome, 1);
        EXPECT_EQ(RememberedConnection::defaultFile(),
                  path(QStringLiteral("home/.local/state/skarpo/last-connection")))
            << "XDG_STATE_HOME=" << stateHome << " is not an absolute path";
    }
    // An absolute XDG_STATE_HOME is used as it is, with skarpo/last-connection under it.
    setenv("XDG_STATE_HOME", qPrintable(path(QStringLiteral("state"))), 1);
    EXPECT_EQ(RememberedConnection::defaultFile(), path(QStringLiteral("state/skarpo/last-connection")));
    // The variables are put back because later tests run in the same process.
    unsetenv("XDG_STATE_HOME");
    setenv("HOME", home.constData(), 1);
}

TEST_F(RememberedConnectionTest, RemembersAcrossInstancesInAPrivateFolder) {
    const QString file = path(QStringLiteral("state/skarpo/last-connection"));
    // A file that does not exist yet reads as an empty value rather than failing.
    EXPECT_TRUE(RememberedConnection(file).uuid().isEmpty()) << "nothing remembered yet";

    // A new instance for each call, so each value read must come from the file and not from
    // memory.
    RememberedConnection(file).remember(QStringLiteral("5b0d1c55-0f43-4a4a-9f0b-3c3c1a1d2e01"));
    EXPECT_EQ(RememberedConnection(file).uuid(), QLatin1String("5b0d1c55-0f43-4a4a-9f0b-3c3c1a1d2e01"));
    RememberedConnection(file).remember(QStringLiteral("second"));
    EXPECT_EQ(RememberedConnection(file).uuid(), QLatin1String("second"));
    // The permissions checked are those of the folder holding the file.
    const QFile::Permissions folder = QFileInfo(QFileInfo(file).absolutePath()).permissions();
    EXPECT_EQ(folder & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(folder & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                           QFile::WriteOther | QFile::ExeOther))
        << "the folder is the user's alone";
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files), QStringList{"last-connection"})
        << "no temporary file left behind";
}

TEST_F(RememberedConnectionTest, WhatIsNotAUuidIsNotRemembered) {
    const QString file = path(QStringLiteral("last-connection"));
    // Empty, a bare newline, an inner space, 300 bytes and a control byte are each read as
    // nothing.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\n"), QByteArray("two words\n"),
                                    QByteArray(300, 'a'), QByteArray("a\x01b")}) {
        write(file, bytes);
        EXPECT_TRUE(RememberedConnection(file).uuid().isEmpty()) << bytes.toStdString();
    }
    // Whitespace around a single word is trimmed away.
    write(file, "  spaced-around \n");
    EXPECT_EQ(RememberedConnection(file).uuid(), QLatin1String("spaced-around"));

    // remember() refuses a value it would not read back and throws Failure without touching the
    // file.
    EXPECT_THROW(RememberedConnection(file).remember(QStringLiteral("two words")), skarpo::core::Failure);
    EXPECT_EQ(RememberedConnection(file).uuid(), QLatin1String("spaced-around")) << "left as it was";
    // A folder where the file should be: nothing to read, and writing fails with a reason.
    const QString folder = path(QStringLiteral("folder"));
    QDir().mkpath(folder);
    EXPECT_TRUE(RememberedConnection(folder).uuid().isEmpty());
    EXPECT_THROW(RememberedConnection(folder).remember(QStringLiteral("x")), skarpo::core::Failure);
}

} // namespace
