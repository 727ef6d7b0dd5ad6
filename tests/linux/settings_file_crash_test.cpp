#include "core/base/failure.h"
#include "linux/autostart_entry.h"
#include "linux/crash_writes.h"
#include "linux/desktop_entry.h"
#include "linux/settings_file.h"
#include "support/test_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QSettings>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <csignal>

namespace skarpo::linux {
namespace {

using namespace test::crash;
using test::ConfigFolder;
using test::readBytes;
using test::writeBytes;

// The generation of each value in the order the writer writes them (the nine settings, then the
// start-at-login entry); -1 for a value not written yet.
using State = std::vector<long>;

class CrashTest : public ::testing::Test {
  protected:
    // What a kill left behind; fails the test if anything is not whole.
    State observe() {
        State state;
        if (QFile::exists(m_config.settingsFile())) {
            // QSettings over a copy of its own, so that nothing it cached from an earlier look can stand in.
            const QString copy = m_scratch.filePath(QString::number(++m_copies) + ".conf");
            writeBytes(copy, readBytes(m_config.settingsFile()));
            QSettings parsed(copy, QSettings::IniFormat);
            parsed.allKeys();
            EXPECT_EQ(parsed.status(), QSettings::NoError)
                << readBytes(m_config.settingsFile()).toStdString();
        }
        const auto values = SettingsFile(m_config.settingsFolder()).read().values;
        for (const std::string& name : names) {
            const auto stored = values.find(name);
            const std::string text = stored == values.end() ? std::string() : stored->second;
            const long generation = generationOf(text, [&](long g) { return textFor(name, g); });
            EXPECT_TRUE(text.empty() || generation >= 0) << name << " holds a text never written: " << text;
            state.push_back(generation);
        }
        if (QFile::exists(m_config.autostartFile())) {
            EXPECT_TRUE(DesktopEntry::parse(readBytes(m_config.autostartFile())))
                << readBytes(m_config.autostartFile()).toStdString();
        }
        const std::string program = AutostartEntry(m_config.autostartFolder()).program().toStdString();
        const long generation = generationOf(program, programFor);
        EXPECT_TRUE(program.empty() || generation >= 0)
            << "the entry starts a program never written: " << program;
        state.push_back(generation);
        return state;
    }

    ConfigFolder m_config;
    QTemporaryDir m_scratch;
    int m_copies = 0;
};

// The writer writes one value per file write, in a fixed order, each generation after the one before, and
// each writer goes on where the one killed before it stopped. Whatever moment a kill hits, the files must
// hold a prefix of that sequence: every value whole, no value older than the values written after it, and no
// value older than it was before the kill.
TEST_F(CrashTest, AKillAtAnyMomentLeavesWholeValuesInTheOrderTheyWereWritten) {
    constexpr int kills = 200;
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    RecordProperty("seed", std::to_string(seed));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("XDG_RUNTIME_DIR");
    environment.insert("TMPDIR", m_scratch.path()); // where killed writers leave their scratch folders

    State before(names.size() + 1, -1);
    int killedInsideSettingsWrite = 0;
    int midRound = 0;
    int kill = 0;
    for (; kill < kills && !HasFailure(); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill) + ", seed " + std::to_string(seed));
        // Where the sequence stands: the first value older than the first one starts the round to finish.
        const long generation = before.front();
        const auto stop = std::find_if(before.begin(), before.end(), [&](long g) { return g != generation; });
        const bool roundDone = stop == before.end();
        QProcess writer;
        writer.setProcessEnvironment(environment);
        writer.start(SETTINGS_FILE_WRITER, {m_config.settingsFolder(), m_config.autostartFolder(),
                                            QString::number(roundDone ? generation + 1 : generation),
                                            QString::number(roundDone ? 0 : stop - before.begin())});
        ASSERT_TRUE(writer.waitForReadyRead(20000)) << writer.errorString().toStdString();
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        ASSERT_TRUE(writer.waitForFinished(10000));
        EXPECT_EQ(writer.readAllStandardError(), QByteArray());
        killedInsideSettingsWrite += QFile::exists(m_config.settingsFile() + ".lock") ? 1 : 0;

        const State after = observe();
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_GE(after[i], before[i]) << "value " << i << " went back";
            if (i > 0) {
                EXPECT_LE(after[i], after[i - 1])
                    << "value " << i << " is newer than the one written before it";
            }
        }
        EXPECT_NE(after, before) << "the writer's first write is missing";
        midRound += after.front() != after.back() ? 1 : 0;
        before = after;
    }
    std::cout << "kills: " << kill
              << ", inside a settings write (lock left behind): " << killedInsideSettingsWrite
              << ", between two values of a round: " << midRound
              << ", generations written: " << before.front() + 1 << "\n";
    // Kills must land among the writes, or the test shows nothing.
    EXPECT_GE(killedInsideSettingsWrite, 1);
}

// The lock that keeps two copies of the program from losing each other's writes lasts as long as its holder
// and is never waited for: a live holder makes a write fail and leaves the file as it was; once the holder is
// killed, or when a writer killed while taking a lock left its files behind, the next write goes through.
TEST(SettingsLockTest, TheLockLastsAsLongAsItsHolderAndIsNeverWaitedFor) {
    ConfigFolder config;
    const auto read = [&] { return SettingsFile(config.settingsFolder()).read().values.at("Fois"); };
    const auto write = [&](const std::string& text) {
        try {
            SettingsFile(config.settingsFolder()).write({{"Fois", text}});
        } catch (const core::Failure& failure) {
            return failure.where();
        }
        return std::string("written");
    };
    ASSERT_EQ(write("5"), "written");
    const QByteArray before = readBytes(config.settingsFile());
    const QString lockFile = config.settingsFile() + ".lock";

    QProcess holder; // holds the lock until it is killed or its input ends
    holder.start("/usr/bin/python3", {"-c",
                                      "import fcntl, os, sys\n"
                                      "fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o600)\n"
                                      "fcntl.flock(fd, fcntl.LOCK_EX)\n"
                                      "print('held', flush=True)\n"
                                      "sys.stdin.read()\n",
                                      lockFile});
    ASSERT_TRUE(holder.waitForReadyRead(20000)) << holder.readAllStandardError().toStdString();
    EXPECT_EQ(write("6"), config.settingsFile().toStdString()) << "the failure names the settings file";
    EXPECT_EQ(readBytes(config.settingsFile()), before);

    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(20000));
    EXPECT_EQ(write("7"), "written") << "the kernel let the lock go with its holder";
    EXPECT_EQ(read(), "7");

    // What a writer killed while taking the lock of the earlier version could leave: its lock file and the
    // one it took to remove a stale lock, both empty, both as fresh as the kill.
    writeBytes(lockFile, "");
    writeBytes(lockFile + ".rmlock", "");
    EXPECT_EQ(write("8"), "written");
    EXPECT_EQ(read(), "8");
}

} // namespace
} // namespace skarpo::linux
