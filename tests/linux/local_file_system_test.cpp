/*
 * Tests LocalFileSystem::readFile, which reads a file whole up to a byte limit and returns a
 * status with the bytes. Each test writes into a fresh ConfigFolder. Anything but a regular file
 * within the limit must come back with empty bytes and a status telling what lies at the path.
 */
#include "linux/local_file_system.h"
#include "support/test_folders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace skarpo;
using namespace std::string_literals;
using Status = core::FileSystem::Status;

namespace {

class LocalFileSystemTest : public ::testing::Test {
  protected:
    std::string path(const char* name) const { return folder.root().toStdString() + "/" + name; }
    // The QByteArray is built with an explicit length, so zero bytes in the text are written too.
    void write(const char* name, const std::string& bytes) const {
        test::writeBytes(QString::fromStdString(path(name)),
                         QByteArray(bytes.data(), static_cast<int>(bytes.size())));
    }

    test::ConfigFolder folder;
    linux::LocalFileSystem disk;
};

TEST_F(LocalFileSystemTest, ReadsARegularFileByteForByte) {
    // Splitting the literal stops \xE7 from taking the following 'a' as another hex digit. The s
    // suffix keeps the zero byte, and the CR, LF and 0xFF must all come back unchanged.
    const std::string bytes = "[Fran\xE7"
                              "ais]\r\nC100=a\0b\xFF"s;
    write("file.ini", bytes);
    const auto read = disk.readFile(path("file.ini"), 1024);
    EXPECT_EQ(read.status, Status::Ok);
    EXPECT_EQ(read.bytes, bytes);

    write("empty.ini", "");
    // An empty file is Ok, not Missing.
    EXPECT_EQ(disk.readFile(path("empty.ini"), 1024).status, Status::Ok);
}

TEST_F(LocalFileSystemTest, TellsWhatElseLiesAtThePath) {
    write("big.ini", std::string(2048, 'x'));
    ASSERT_EQ(::mkdir(path("folder.ini").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(path("pipe.ini").c_str(), 0644), 0);
    ASSERT_EQ(::symlink(path("gone").c_str(), path("dangling.ini").c_str()), 0);
    write("file", "x");
    struct Case {
        std::string path;
        Status status;
    };
    // A dangling link and a path below a regular file both count as Missing. /dev/zero, a device
    // with no end, counts as Unreadable.
    const std::vector<Case> cases = {
        {path("missing.ini"), Status::Missing},
        {path("dangling.ini"), Status::Missing},
        {path("file") + "/below.ini", Status::Missing},
        {path("folder.ini"), Status::Folder},
        // A pipe without a writer would block a plain open; it is not a file to read.
        {path("pipe.ini"), Status::Unreadable},
        {"/dev/zero", Status::Unreadable},
        {path("big.ini"), Status::TooLarge},
    };
    for (const Case& c : cases) {
        const auto read = disk.readFile(c.path, 1024);
        EXPECT_EQ(read.status, c.status) << c.path;
        EXPECT_TRUE(read.bytes.empty()) << c.path;
    }
    // With a limit equal to its size of 2048 bytes, the same file reads Ok, so a file exactly at
    // the limit is accepted.
    EXPECT_EQ(disk.readFile(path("big.ini"), 2048).status, Status::Ok);
}

TEST_F(LocalFileSystemTest, AFileWithoutReadPermissionIsUnreadable) {
    const QString file = QString::fromStdString(path("locked.ini"));
    test::whileUnreadable(file, "[English]", [&] {
        // Missing read permission counts as Unreadable, the same status as pipes and devices.
        EXPECT_EQ(disk.readFile(file.toStdString(), 1024).status, Status::Unreadable);
    });
}

} // namespace
