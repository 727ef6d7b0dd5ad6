/*
 * Checks SettingsFile, the store that keeps the settings as one [Skarpo] group in an INI file. The
 * tests cover exact round trips, case-insensitive keys, and failures that name the settings file
 * and leave it unchanged. They also cover special files in place of the file or folder, malformed
 * files kept aside as .bad-* before being rebuilt, and the HKEY_LOCAL_MACHINE layout moved over
 * once, with an .old-layout-* copy. Each read and write goes through a fresh SettingsFile over a
 * per-test ConfigFolder, so every result comes from disk.
 */
#include "core/base/failure.h"
#include "linux/autostart_entry.h"
#include "linux/settings_file.h"
#include "support/test_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skarpo::linux {

using core::Failure;
namespace {

using test::ConfigFolder;
using test::OrdinaryUser;
using test::readBytes;
using test::writeBytes;
using Values = core::settings::SettingsStorage::Values;

// The place the failure of `call` names; "<no failure>" when it does not fail.
template <typename Call> std::string failureWhere(Call call) {
    // Only Failure is caught, so any other exception escapes and fails the test on its own.
    try {
        call();
    } catch (const Failure& failure) {
        return failure.where();
    }
    // This text can never equal a path, so a call that wrongly succeeds shows up plainly in the
    // comparison.
    return "<no failure>";
}

class SettingsFileTest : public ::testing::Test {
  protected:
    // A new instance for each call, so a read can never see what an earlier write left in memory.
    std::unique_ptr<SettingsFile> open() { return std::make_unique<SettingsFile>(m_config.settingsFolder()); }

    std::string settingsFile() const { return m_config.settingsFile().toStdString(); }

    // The keys QSettings itself finds in the file: what another reader of the format sees.
    QStringList storedKeys() {
        // QSettings is a separate parser, so it shows what any other INI reader makes of the file.
        QSettings settings(m_config.settingsFile(), QSettings::IniFormat);
        return settings.allKeys();
    }

    ConfigFolder m_config;
};

TEST_F(SettingsFileTest, TextsSurviveARoundTripExactly) {
    // The texts cover INI syntax (commas, quotes, =, ;, #, brackets), line breaks, backslashes,
    // percent signs, the @Variant prefix QSettings gives meaning to, non-ASCII text, an embedded
    // NUL, control bytes and a 5000-character value. The NUL case passes its length, 10, because a
    // C string would stop at the NUL.
    const std::vector<std::string> texts = {"",
                                            " ",
                                            " leading",
                                            "trailing ",
                                            "a, b",
                                            ",",
                                            "\"quoted\"",
                                            "\"",
                                            "x=y",
                                            ";comment",
                                            "#hash",
                                            "[section]",
                                            "line 1\nline 2",
                                            "\r\n",
                                            "tab\there",
                                            "back\\slash",
                                            "a\\",
                                            "\\n",
                                            "@Variant(x)",
                                            "@",
                                            "%",
                                            "%E9",
                                            "Durée",
                                            "€ ∞ 日本",
                                            "😀",
                                            std::string("nul\0inside", 10),
                                            "\x01\x1f\x7f",
                                            std::string(5000, 'x') + "\n" + "end"};
    for (const std::string& text : texts) {
        // The same text goes under an ASCII key and a non-ASCII key, so the encoding of keys is
        // tested along with values.
        open()->write({{"Temps", text}, {"Durée", text}});
        const Values values = open()->read().values;
        EXPECT_EQ(values.at("Temps"), text);
        EXPECT_EQ(values.at("Durée"), text);
    }
}

// One group, the keys as they are spelled, UTF-8 as it is: a person reading the file sees the names.
TEST_F(SettingsFileTest, TheFileHoldsOneGroupOfPlainKeys) {
    open()->write({{"Durée", "True"}, {"Fois", "5"}, {"Langu", "Français"}});
    // The exact bytes show one group, keys in this order and UTF-8 written raw, with no escaping
    // of the name.
    EXPECT_EQ(readBytes(m_config.settingsFile()), "[Skarpo]\nDurée=True\nFois=5\nLangu=Français\n");
    EXPECT_EQ(storedKeys(), QStringList({"Skarpo/Durée", "Skarpo/Fois", "Skarpo/Langu"}));

    const auto reading = open()->read();
    EXPECT_EQ(reading.values, (Values{{"Durée", "True"}, {"Fois", "5"}, {"Langu", "Français"}}));
    // A well-formed file in the current layout is flagged as neither incomplete nor outdated.
    EXPECT_FALSE(reading.incomplete);
    EXPECT_FALSE(reading.outdated);
}

TEST_F(SettingsFileTest, AMissingFileHoldsNothingAndIsNotMade) {
    const auto reading = open()->read();
    EXPECT_TRUE(reading.values.empty());
    EXPECT_FALSE(reading.incomplete);
    // Reading alone must not create the folder.
    EXPECT_FALSE(QFile::exists(m_config.settingsFolder()));
}

TEST_F(SettingsFileTest, KeysIgnoreCaseAndKeepTheirSpellingWhileOthersAreLeftAlone) {
    QDir().mkpath(m_config.settingsFolder());
    // The literal is split because a \x escape swallows every hex digit after it, and E is one.
    writeBytes(m_config.settingsFile(), "[Skarpo]\nfois=12\nDUR\xc3\x89"
                                        "E=1\nNotes=mine\n[Other]\nx=1\n");
    // Keys match whatever their case and come back in their own spelling; Notes is not among the
    // values read.
    EXPECT_EQ(open()->read().values, (Values{{"Durée", "1"}, {"Fois", "12"}}));
    open()->write({{"Fois", "5"}, {"Durée", "0"}});
    // A write replaces the values under the spelling already in the file and keeps Notes and the
    // [Other] group.
    EXPECT_EQ(storedKeys(), QStringList({"Other/x", "Skarpo/DURÉE", "Skarpo/Notes", "Skarpo/fois"}));
    EXPECT_EQ(open()->read().values, (Values{{"Durée", "0"}, {"Fois", "5"}}));
}

TEST_F(SettingsFileTest, TextsThatAreNotUtf8FailAndWriteNothing) {
    open()->write({{"Fois", "5"}});
    const QByteArray before = readBytes(m_config.settingsFile());
    // \xff can never appear in UTF-8, so the write fails naming the settings file.
    EXPECT_EQ(failureWhere([&] { open()->write({{"Fois", "\xff"}}); }), settingsFile());
    EXPECT_EQ(failureWhere([&] {
                  open()->write({{"Dur\xe9"
                                  "e",
                                  "0"}});
              }),
              settingsFile()); // Latin-1, not UTF-8
    EXPECT_EQ(readBytes(m_config.settingsFile()), before);
}

TEST_F(SettingsFileTest, WritesThatCannotBeMadeFailAndLeaveTheFileAsItWas) {
    open()->write({{"Fois", "5"}, {"Temps", std::string(500, 't')}});
    const QByteArray before = readBytes(m_config.settingsFile());

    // A read-only folder: the file can be read but not replaced.
    QFile::setPermissions(m_config.settingsFolder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                         QFile::ExeOther | QFile::ReadGroup |
                                                         QFile::ExeGroup);
    {
        // Run as an ordinary user, since root would ignore the folder's permissions.
        OrdinaryUser user;
        auto file = open();
        EXPECT_EQ(file->read().values.at("Fois"), "5");
        EXPECT_EQ(failureWhere([&] { file->write({{"Fois", "1"}}); }), settingsFile());
    }
    // Write permission is restored so the later writes and the cleanup of the folder work.
    QFile::setPermissions(m_config.settingsFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::ReadOther | QFile::ExeOther);
    EXPECT_EQ(readBytes(m_config.settingsFile()), before);

    // No room for the new file.
    {
        // The limit is the current file's size, which holds 500 t's; a 1000-character value makes
        // the new file larger, so it cannot be written.
        test::FileSizeLimit limit(before.size());
        EXPECT_THROW(open()->write({{"Temps", std::string(1000, 'x')}}), Failure);
    }
    EXPECT_EQ(readBytes(m_config.settingsFile()), before);

    // The folder cannot be made: a file stands where it should be.
    ConfigFolder other;
    // A file stands at the folder's path: reading finds nothing, and writing fails naming the
    // settings file inside it.
    writeBytes(other.settingsFolder(), "not a folder");
    SettingsFile blocked(other.settingsFolder());
    EXPECT_TRUE(blocked.read().values.empty());
    EXPECT_EQ(failureWhere([&] {
                  blocked.write({{"Fois", "1"}});
              }),
              other.settingsFile().toStdString())
        << "the file the folder was to hold";
    // The file in the way is left untouched.
    EXPECT_EQ(readBytes(other.settingsFolder()), "not a folder");
}

// The runtime folder may refuse the private copies: another user's, kept by su or sudo -u. The settings are
// still read, through the temporary folder.
TEST_F(SettingsFileTest, ARuntimeFolderThatRefusesIsNotNeeded) {
    open()->write({{"Fois", "5"}});
    QFile::setPermissions(m_config.settingsFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::ReadOther | QFile::ExeOther);
    QTemporaryDir runtime;
    // The runtime folder is made read-only so nothing can be created in it.
    QFile::setPermissions(runtime.path(),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    {
        OrdinaryUser user; // root would write into it anyway
        // Reading still works when nothing can be created in the runtime folder.
        EXPECT_EQ(open()->read().values.at("Fois"), "5");
    }
    open()->write({{"Fois", "6"}});
    EXPECT_EQ(open()->read().values.at("Fois"), "6");
    // XDG_RUNTIME_DIR is put back before checking that nothing was created in the refused folder.
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
    EXPECT_TRUE(QDir(runtime.path()).isEmpty()) << "nothing was left in it";
    // The owner's write permission is given back so QTemporaryDir can remove the folder.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// What each kind of file that cannot be read gives: a failure naming it, never a crash, and it stays.
TEST_F(SettingsFileTest, AFolderOrAnUnreadableFileFailsToBeReadAndIsNeverReplaced) {
    // A folder at the file's own path makes both read and write fail, and the folder stays.
    QDir().mkpath(m_config.settingsFile());
    EXPECT_EQ(failureWhere([&] { open()->read(); }), settingsFile());
    EXPECT_EQ(failureWhere([&] { open()->write({{"Fois", "5"}}); }), settingsFile());
    EXPECT_TRUE(QFileInfo(m_config.settingsFile()).isDir());
    QDir(m_config.settingsFile()).removeRecursively();

    // The file exists with valid content but cannot be opened while the callback runs.
    test::whileUnreadable(m_config.settingsFile(), "[Skarpo]\nFois=7\n", [&] {
        EXPECT_EQ(failureWhere([&] { open()->read(); }), settingsFile());
        EXPECT_EQ(failureWhere([&] { open()->write({{"Temps", "1 heure"}}); }), settingsFile());
    });

    // Far larger than any settings file: refused, rather than held in memory whole.
    writeBytes(m_config.settingsFile(), "[Skarpo]\nFois=7\n");
    QFile file(m_config.settingsFile());
    // One byte past 16 MiB; the write fails too, and the size check shows nothing was rewritten.
    ASSERT_TRUE(file.resize(16 * 1024 * 1024 + 1)); // sparse: costs no room
    EXPECT_EQ(failureWhere([&] { open()->read(); }), settingsFile());
    EXPECT_THROW(open()->write({{"Temps", "1 heure"}}), Failure);
    EXPECT_EQ(QFileInfo(m_config.settingsFile()).size(), 16 * 1024 * 1024 + 1);
}

// A named pipe where a file should be has no writer: opening it to read would wait for one for ever, and the
// window's thread with it. Reads and writes fail at once; the pipes stay.
TEST_F(SettingsFileTest, ANamedPipeInPlaceOfAFileIsNeverWaitedFor) {
    QDir().mkpath(m_config.settingsFolder());
    QDir().mkpath(m_config.autostartFolder());
    for (const QString& path : {m_config.settingsFile(), m_config.autostartFile()})
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    // The calls run on another thread so that one blocked on a pipe can be caught by the timeout
    // below.
    auto done = std::async(std::launch::async, [&] {
        EXPECT_THROW(open()->read(), Failure);
        EXPECT_THROW(open()->write({{"Fois", "5"}}), Failure);
        AutostartEntry entry(m_config.autostartFolder());
        EXPECT_FALSE(entry.enabled());
        // entry.exists() is true for the pipe even though the entry is not enabled.
        EXPECT_TRUE(entry.exists()) << "something is there";
        EXPECT_THROW(entry.enable("/usr/bin/skarpo"), Failure);
    });
    // A bound far above what the calls take, so that a fault fails the test instead of hanging it; then the
    // pipes are given a writer for as long as it takes to let the calls end.
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "a call waited on a named pipe";
        // Opening each pipe to write, without blocking, releases any open waiting on its reading
        // end; it is closed at once.
        while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            for (const QString& path : {m_config.settingsFile(), m_config.autostartFile()})
                if (const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
                    fd >= 0)
                    ::close(fd);
    }
    // The thread is waited for before the fixture goes away, since the lambda refers to it.
    done.get();
    for (const QString& path : {m_config.settingsFile(), m_config.autostartFile()}) {
        struct stat info {};
        // lstat looks at the path itself, so the check is that each pipe is still there as a pipe.
        EXPECT_TRUE(::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode))
            << path.toStdString() << " is left as it was";
    }
}

TEST_F(SettingsFileTest, AnEmptyFileIsAnEmptyStore) {
    QDir().mkpath(m_config.settingsFolder());
    writeBytes(m_config.settingsFile(), "");
    EXPECT_TRUE(open()->read().values.empty());
    open()->write({{"Fois", "5"}});
    EXPECT_EQ(open()->read().values, (Values{{"Fois", "5"}}));
    // An empty file is not treated as malformed: writing over it keeps no .bad-* copy.
    EXPECT_EQ(QDir(m_config.settingsFolder()).entryList(QDir::Files), QStringList({"skarpo.conf"}));
}

TEST_F(SettingsFileTest, AFileThatIsNotValidIniGivesWhatCanBeReadAndIsKeptAsideBeforeItIsRebuilt) {
    struct Case {
        const char* what;
        QByteArray bytes;
        Values readable;
    };
    const std::vector<Case> cases = {
        {"stray lines",
         "hello\n[Skarpo]\nFois=12\nno equals sign\nTemps=x, y\n",
         {{"Fois", "12"}, {"Temps", "x, y"}}},
        {"unclosed section", "[Skarpo\nFois=3\n", {{"Fois", "3"}}},
        {"binary", QByteArray("\x00\x01\xff\xfe[[=\n\x89PNG\r\n\x1a\n", 14), {}},
        {"the earlier layout with a stray line",
         "[HKEY_LOCAL_MACHINE]\nsoftware\\Skarpo\\Fois=7\nstray\n",
         {{"Fois", "7"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigFolder config;
        QDir().mkpath(config.settingsFolder());
        writeBytes(config.settingsFile(), c.bytes);
        SettingsFile file(config.settingsFolder());
        const auto reading = file.read();
        EXPECT_EQ(reading.values, c.readable);
        // incomplete carries a Failure naming the file that could only be read in part.
        ASSERT_TRUE(reading.incomplete);
        EXPECT_EQ(reading.incomplete->where(), config.settingsFile().toStdString());

        // Two writes but one copy: the first write rebuilds the file, so the second finds nothing
        // malformed to keep.
        file.write({{"Heure", "True"}});
        file.write({{"Actif", "0"}});
        const QStringList copies =
            QDir(config.settingsFolder()).entryList({"skarpo.conf.bad-*"}, QDir::Files);
        ASSERT_EQ(copies.size(), 1);
        // The copy holds the malformed bytes exactly.
        EXPECT_EQ(readBytes(config.settingsFolder() + "/" + copies[0]), c.bytes);

        // The rebuilt file keeps every value that could be read, plus the two written.
        Values expected = c.readable;
        expected["Heure"] = "True";
        expected["Actif"] = "0";
        const auto rebuilt = file.read();
        EXPECT_EQ(rebuilt.values, expected);
        EXPECT_FALSE(rebuilt.incomplete) << "the rebuilt file reads in full";
        EXPECT_FALSE(rebuilt.outdated);
    }
}

TEST_F(SettingsFileTest, AHandWrittenFileReadsAsTheUserMeantIt) {
    QDir().mkpath(m_config.settingsFolder());
    // The file has spaces around =, an unquoted comma, a quoted value holding a semicolon and a
    // comment line.
    writeBytes(m_config.settingsFile(), "[Skarpo]\n"
                                        "Fois = 12\n"
                                        "Temps=2 heures, ou plus\n"
                                        "Dur\xc3\xa9"
                                        "e=\"a; b\"\n"
                                        "; a comment\n");
    EXPECT_EQ(open()->read().values,
              (Values{{"Durée", "a; b"}, {"Fois", "12"}, {"Temps", "2 heures, ou plus"}}));
    open()->write({{"Fois", "5"}});
    // A write of Fois leaves the hand-written Temps as it was.
    EXPECT_EQ(open()->read().values.at("Temps"), "2 heures, ou plus");
    EXPECT_EQ(open()->read().values.at("Fois"), "5");
}

// A file as the earlier version wrote it (values under "HKEY_LOCAL_MACHINE\software\Skarpo", names
// escaped): read as it is, then brought over by the next write, the original kept beside it.
TEST_F(SettingsFileTest, AFileOfTheEarlierLayoutIsTakenOverWithEveryValueAndKeptBesideIt) {
    // LINUX_TEST_DIR is pasted in front of the literal, giving the data file's path.
    const QByteArray original = readBytes(LINUX_TEST_DIR "/data/old_layout_skarpo.conf");
    ASSERT_TRUE(original.startsWith("[HKEY_LOCAL_MACHINE]\n"));
    QDir().mkpath(m_config.settingsFolder());
    writeBytes(m_config.settingsFile(), original);
    const Values values = {{"Actif", "1"},       {"Demarrage", "1"}, {"Durée", "True"},
                           {"Fois", "7"},        {"Heure", "False"}, {"HeureArret", "21:45:30"},
                           {"Langu", "English"}, {"Prevenir", "0"},  {"Reduite", "1"},
                           {"Temps", "3 heures"}};

    const auto before = open()->read();
    EXPECT_EQ(before.values, values);
    EXPECT_TRUE(before.outdated);
    // Reading this layout reports outdated but changes nothing on disk.
    EXPECT_EQ(readBytes(m_config.settingsFile()), original) << "reading changes nothing";

    // The first write rewrites the file in the [Skarpo] layout with plain UTF-8 names and clears
    // outdated.
    open()->write({{"Fois", "9"}});
    const auto after = open()->read();
    Values expected = values;
    expected["Fois"] = "9";
    EXPECT_EQ(after.values, expected);
    EXPECT_FALSE(after.outdated);
    const QByteArray migrated = readBytes(m_config.settingsFile());
    EXPECT_TRUE(migrated.startsWith("[Skarpo]\n")) << migrated.toStdString();
    EXPECT_TRUE(migrated.contains("\nDurée=True\n")) << migrated.toStdString();
    EXPECT_FALSE(migrated.contains("software")) << migrated.toStdString();
    // One .old-layout-* copy, byte for byte the file before the write.
    const QStringList copies = QDir(m_config.settingsFolder()).entryList({"skarpo.conf.old-layout-*"});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readBytes(m_config.settingsFolder() + "/" + copies[0]), original);

    // Once: the next write takes nothing over and keeps no other copy.
    open()->write({{"Fois", "8"}});
    // The second write finds the current layout, so no further copy is made.
    EXPECT_EQ(QDir(m_config.settingsFolder()).entryList({"skarpo.conf.*"}), copies);
}

TEST_F(SettingsFileTest, TheEarlierLayoutWrittenByHandInAnyCaseReadsTheSame) {
    QDir().mkpath(m_config.settingsFolder());
    // The section header differs in case and a name is percent-escaped; values from both groups
    // are merged, and the file is still outdated.
    writeBytes(m_config.settingsFile(), "[HKEY_LOCAL_MACHINE\\Software\\SKARPO]\nfois = 12\nDur%E9e=1\n"
                                        "[Skarpo]\nTemps=1 heure\n");
    const auto reading = open()->read();
    EXPECT_EQ(reading.values, (Values{{"Durée", "1"}, {"Fois", "12"}, {"Temps", "1 heure"}}));
    EXPECT_TRUE(reading.outdated);
}

TEST_F(SettingsFileTest, TheConfigurationFolderFollowsXdgConfigHome) {
    // Whether the variable was set is kept apart from its value, so an unset variable is unset
    // again at the end.
    const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray oldHome = qgetenv("HOME");
    ConfigFolder home;
    // HOME points to a folder of the test's own, so the fallback path can be predicted.
    qputenv("HOME", home.root().toUtf8());

    qputenv("XDG_CONFIG_HOME", m_config.root().toUtf8());
    // An absolute XDG_CONFIG_HOME is used as it is.
    EXPECT_EQ(userConfigHome(), m_config.root());
    // A relative XDG_CONFIG_HOME is ignored, as the base directory rules say; so is an empty one.
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(userConfigHome(), home.root() + "/.config");
    qputenv("XDG_CONFIG_HOME", "");
    EXPECT_EQ(userConfigHome(), home.root() + "/.config");

    if (hadConfig)
        qputenv("XDG_CONFIG_HOME", oldConfig);
    else
        qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", oldHome);
}

} // namespace
} // namespace skarpo::linux
