#include "core/base/failure.h"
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

const std::string settingsKey = "HKEY_LOCAL_MACHINE\\software\\Skarpo";
const std::string runKey = "HKEY_LOCAL_MACHINE\\software\\microsoft\\windows\\currentversion\\run";

class SettingsFileTest : public ::testing::Test {
  protected:
    std::unique_ptr<SettingsFile> open(const std::string& keyPath = settingsKey) {
        auto registry = std::make_unique<SettingsFile>(m_config.settingsFolder(), m_config.autostartFolder());
        registry->setKeyPath(keyPath);
        return registry;
    }

    std::string settingsFile() const { return m_config.settingsFile().toStdString(); }

    // The place the failure of `call` names; "<no failure>" when it does not fail.
    template <typename Call> static std::string failureWhere(Call call) {
        try {
            call();
        } catch (const Failure& failure) {
            return failure.where();
        }
        return "<no failure>";
    }

    // The keys QSettings itself finds in the file: what another reader of the format sees.
    QStringList storedKeys() {
        QSettings settings(m_config.settingsFile(), QSettings::IniFormat);
        return settings.allKeys();
    }

    ConfigFolder m_config;
};

TEST_F(SettingsFileTest, NamesAndTextsSurviveARoundTripExactly) {
    const std::vector<std::string> texts = {"",
                                            " ",
                                            "  ",
                                            " leading",
                                            "trailing ",
                                            "a, b",
                                            ",",
                                            "1,",
                                            "\"quoted\"",
                                            "\"",
                                            "x=y",
                                            "=",
                                            ";comment",
                                            "#hash",
                                            "a #b",
                                            "[section]",
                                            "line 1\nline 2",
                                            "\r\n",
                                            "\r",
                                            "tab\there",
                                            "back\\slash",
                                            "\\",
                                            "a\\",
                                            "\\n",
                                            "@Variant(x)",
                                            "@",
                                            "@@",
                                            "@Invalid()",
                                            "%",
                                            "%25",
                                            "%E9",
                                            "Durée",
                                            "€ ∞ 日本",
                                            "😀",
                                            std::string("nul\0inside", 10),
                                            "\x01\x1f\x7f",
                                            "true",
                                            std::string(5000, 'x') + "\n" + "end"};
    const std::vector<std::string> names = {"Durée",  "HeureArret", "with space", " blanks ", "a/b", "a\\b",
                                            "x=y",    "a;b",        "#h",         "[x]",      "%",   "%25",
                                            "%empty", "%default",   "",           "General",  "ÉTÉ", "日本"};
    {
        auto registry = open();
        for (std::size_t i = 0; i < texts.size(); ++i)
            registry->writeValue("text " + std::to_string(i), texts[i]);
        for (const std::string& name : names)
            registry->writeValue(name, "value of " + name);
    }
    auto registry = open();
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(registry->readValue("text " + std::to_string(i)), texts[i]) << "text " << i;
    for (const std::string& name : names) {
        EXPECT_TRUE(registry->valueExists(name)) << name;
        EXPECT_EQ(registry->readValue(name), "value of " + name) << name;
    }
    // Names that look like the store's own markers, or hold a '/', are values like any other, not keys.
    for (const QString& stored : storedKeys())
        EXPECT_EQ(stored.count(u'/'), 3) << stored.toStdString();
}

TEST_F(SettingsFileTest, MissingValuesAndKeysReadAsEmptyWithoutTouchingTheDisk) {
    auto registry = open();
    EXPECT_EQ(registry->readValue("Langu"), "");
    EXPECT_FALSE(registry->valueExists("Langu"));
    EXPECT_FALSE(QFile::exists(m_config.settingsFolder()));

    registry->writeValue("Fois", "5");
    registry->setKeyPath("HKEY_LOCAL_MACHINE\\software\\Other");
    EXPECT_EQ(registry->readValue("Fois"), "");
    EXPECT_FALSE(registry->valueExists("Fois"));
}

TEST_F(SettingsFileTest, CreateKeyMakesNestedKeysOnceAndLeavesNoTraceOnceTheyHoldValues) {
    auto registry = open("HKEY_LOCAL_MACHINE\\software");
    registry->createKey("Skarpo");
    const QByteArray afterFirst = readBytes(m_config.settingsFile());
    registry->createKey("");
    registry->createKey("Skarpo");
    EXPECT_EQ(readBytes(m_config.settingsFile()), afterFirst);
    registry->createKey("Deep\\Er");

    auto reopened = open();
    // Keys without values or subkeys are held by a marker of their own.
    EXPECT_EQ(storedKeys(), QStringList({"HKEY_LOCAL_MACHINE/software/Deep/Er/%empty",
                                         "HKEY_LOCAL_MACHINE/software/Skarpo/%empty"}));

    reopened->writeValue("Fois", "5");
    reopened->setKeyPath("HKEY_LOCAL_MACHINE\\software\\Deep\\Er");
    reopened->writeValue("x", "1");
    EXPECT_EQ(storedKeys(), QStringList({"HKEY_LOCAL_MACHINE/software/Deep/Er/x",
                                         "HKEY_LOCAL_MACHINE/software/Skarpo/Fois"}));
}

TEST_F(SettingsFileTest, KeysAndNamesIgnoreCaseAndKeepTheirFirstSpelling) {
    auto registry = open();
    registry->writeValue("Durée", "0");
    registry->setKeyPath("hkey_local_machine\\SOFTWARE\\\\skarpo\\");
    EXPECT_EQ(registry->readValue("DURÉE"), "0");
    registry->writeValue("durée", "1");
    registry->setKeyPath("HKLM\\Software\\SKARPO");
    EXPECT_TRUE(registry->valueExists("DuRéE"));
    EXPECT_EQ(registry->readValue("Durée"), "1");
    registry->writeValue("Temps", "2 Heures");

    EXPECT_EQ(storedKeys(), QStringList({"HKEY_LOCAL_MACHINE/software/Skarpo/Durée",
                                         "HKEY_LOCAL_MACHINE/software/Skarpo/Temps"}));
    EXPECT_EQ(registry->keyPath(), "HKLM\\Software\\SKARPO");
}

TEST_F(SettingsFileTest, BadKeyPathsAndTextsThatAreNotUtf8FailAndWriteNothing) {
    auto registry = open();
    registry->writeValue("Fois", "5");
    const QByteArray before = readBytes(m_config.settingsFile());

    for (const std::string path : {"", "\\", "HKEY_NOWHERE\\software\\Skarpo", "software\\Skarpo"}) {
        registry->setKeyPath(path);
        EXPECT_THROW(registry->readValue("Fois"), Failure) << path;
        EXPECT_THROW(registry->valueExists("Fois"), Failure) << path;
        EXPECT_EQ(failureWhere([&] { registry->writeValue("Fois", "1"); }), settingsFile()) << path;
        EXPECT_THROW(registry->createKey("Skarpo"), Failure) << path;
    }
    registry->setKeyPath(settingsKey);
    EXPECT_THROW(registry->writeValue("Dur\xe9"
                                      "e",
                                      "0"),
                 Failure); // Latin-1, not UTF-8
    EXPECT_THROW(registry->writeValue("Fois", "\xff"), Failure);
    EXPECT_THROW(registry->readValue("\xc3"), Failure);
    EXPECT_EQ(readBytes(m_config.settingsFile()), before);
}

TEST_F(SettingsFileTest, WritesThatCannotBeMadeFailAndLeaveTheFileAsItWas) {
    auto seed = open();
    seed->writeValue("Fois", "5");
    seed->writeValue("Temps", std::string(500, 't'));
    const QByteArray before = readBytes(m_config.settingsFile());

    // A read-only folder: the file can be read but not replaced.
    QFile::setPermissions(m_config.settingsFolder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                         QFile::ExeOther | QFile::ReadGroup |
                                                         QFile::ExeGroup);
    {
        OrdinaryUser user;
        auto registry = open();
        EXPECT_EQ(registry->readValue("Fois"), "5");
        EXPECT_EQ(failureWhere([&] { registry->writeValue("Fois", "1"); }), settingsFile());
        EXPECT_EQ(failureWhere([&] { registry->createKey("Sub"); }), settingsFile());
    }
    QFile::setPermissions(m_config.settingsFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::ReadOther | QFile::ExeOther);
    EXPECT_EQ(readBytes(m_config.settingsFile()), before);

    // No room for the new file.
    {
        test::FileSizeLimit limit(before.size());
        auto registry = open();
        EXPECT_THROW(registry->writeValue("Temps", std::string(1000, 'x')), Failure);
    }
    EXPECT_EQ(readBytes(m_config.settingsFile()), before);

    // The folder cannot be made: a file stands where it should be.
    ConfigFolder other;
    writeBytes(other.settingsFolder(), "not a folder");
    SettingsFile blocked(other.settingsFolder(), other.autostartFolder());
    blocked.setKeyPath(settingsKey);
    EXPECT_EQ(blocked.readValue("Fois"), "");
    EXPECT_EQ(failureWhere([&] { blocked.writeValue("Fois", "1"); }), other.settingsFile().toStdString())
        << "the file the folder was to hold";
    EXPECT_EQ(readBytes(other.settingsFolder()), "not a folder");
}

// The runtime folder may refuse the private copies: another user's, kept by su or sudo -u. The settings are
// still read, through the temporary folder.
TEST_F(SettingsFileTest, ARuntimeFolderThatRefusesIsNotNeeded) {
    open()->writeValue("Fois", "5");
    QFile::setPermissions(m_config.settingsFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::ReadOther | QFile::ExeOther);
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    {
        OrdinaryUser user; // root would write into it anyway
        auto registry = open();
        EXPECT_EQ(registry->readValue("Fois"), "5");
        EXPECT_TRUE(registry->valueExists("Fois"));
    }
    open()->writeValue("Fois", "6");
    EXPECT_EQ(open()->readValue("Fois"), "6");
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
    EXPECT_TRUE(QDir(runtime.path()).isEmpty()) << "nothing was left in it";
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// What each kind of damaged settings file gives: never a crash, and nothing the user saved is lost.
TEST_F(SettingsFileTest, AFolderOrAnUnreadableFileReadsAsEmptyAndIsNeverReplaced) {
    QDir().mkpath(m_config.settingsFile());
    auto registry = open();
    EXPECT_EQ(registry->readValue("Fois"), "");
    EXPECT_FALSE(registry->valueExists("Fois"));
    EXPECT_THROW(registry->writeValue("Fois", "5"), Failure);
    EXPECT_THROW(registry->createKey("Sub"), Failure);
    EXPECT_THROW(registry->checkReadable(), Failure);
    EXPECT_TRUE(QFileInfo(m_config.settingsFile()).isDir());
    QDir(m_config.settingsFile()).removeRecursively();

    test::whileUnreadable(m_config.settingsFile(), "[HKEY_LOCAL_MACHINE]\nsoftware\\Skarpo\\Fois=7\n", [&] {
        auto unreadable = open();
        EXPECT_EQ(unreadable->readValue("Fois"), "");
        EXPECT_FALSE(unreadable->valueExists("Fois"));
        EXPECT_THROW(unreadable->writeValue("Temps", "1 heure"), Failure);
        EXPECT_THROW(unreadable->checkReadable(), Failure);
    });

    // Far larger than any settings file: read as one that cannot be read, rather than held in memory whole.
    {
        writeBytes(m_config.settingsFile(), "[HKEY_LOCAL_MACHINE]\nsoftware\\Skarpo\\Fois=7\n");
        QFile file(m_config.settingsFile());
        ASSERT_TRUE(file.resize(16 * 1024 * 1024 + 1)); // sparse: costs no room
        auto tooLarge = open();
        EXPECT_EQ(tooLarge->readValue("Fois"), "");
        EXPECT_THROW(tooLarge->writeValue("Temps", "1 heure"), Failure);
        EXPECT_EQ(QFileInfo(m_config.settingsFile()).size(), 16 * 1024 * 1024 + 1);
    }
}

// A named pipe where a file should be has no writer: opening it to read would wait for one for ever, and the
// window's thread with it. Reads give nothing and writes fail at once; the pipes stay.
TEST_F(SettingsFileTest, ANamedPipeInPlaceOfAFileIsNeverWaitedFor) {
    QDir().mkpath(m_config.settingsFolder());
    QDir().mkpath(m_config.autostartFolder());
    for (const QString& path : {m_config.settingsFile(), m_config.autostartFile()})
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    auto done = std::async(std::launch::async, [&] {
        auto registry = open();
        EXPECT_EQ(registry->readValue("Fois"), "");
        EXPECT_FALSE(registry->valueExists("Fois"));
        EXPECT_THROW(registry->writeValue("Fois", "5"), Failure);
        EXPECT_THROW(registry->createKey("Sub"), Failure);
        registry->setKeyPath(runKey);
        EXPECT_EQ(registry->readValue("Skarpo"), "");
        EXPECT_TRUE(registry->valueExists("Skarpo")) << "something is there";
        EXPECT_THROW(registry->writeValue("Skarpo", "/usr/bin/skarpo"), Failure);
    });
    // A bound far above what the calls take, so that a fault fails the test instead of hanging it; then the
    // pipes are given a writer for as long as it takes to let the calls end.
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "a call waited on a named pipe";
        while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            for (const QString& path : {m_config.settingsFile(), m_config.autostartFile()})
                if (const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
                    fd >= 0)
                    ::close(fd);
    }
    done.get();
    for (const QString& path : {m_config.settingsFile(), m_config.autostartFile()}) {
        struct stat info {};
        EXPECT_TRUE(::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode))
            << path.toStdString() << " is left as it was";
    }
}

TEST_F(SettingsFileTest, AnEmptyFileIsAnEmptyStore) {
    QDir().mkpath(m_config.settingsFolder());
    writeBytes(m_config.settingsFile(), "");
    auto registry = open();
    EXPECT_EQ(registry->readValue("Fois"), "");
    registry->writeValue("Fois", "5");
    EXPECT_EQ(open()->readValue("Fois"), "5");
    EXPECT_EQ(QDir(m_config.settingsFolder()).entryList(QDir::Files), QStringList({"skarpo.conf"}));
}

TEST_F(SettingsFileTest, AFileThatIsNotValidIniGivesWhatCanBeReadAndIsKeptAsideBeforeItIsRebuilt) {
    struct Case {
        const char* what;
        QByteArray bytes;
        std::string fois; // what reading "Fois" gives
    };
    const std::vector<Case> cases = {
        {"stray lines",
         "hello\n[HKEY_LOCAL_MACHINE\\software\\Skarpo]\nFois=12\nno equals sign\nTemps=x, y\n", "12"},
        {"unclosed section", "[HKEY_LOCAL_MACHINE\\software\\Skarpo\nFois=3\n", "3"},
        {"binary", QByteArray("\x00\x01\xff\xfe[[=\n\x89PNG\r\n\x1a\n", 14), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigFolder config;
        QDir().mkpath(config.settingsFolder());
        writeBytes(config.settingsFile(), c.bytes);
        SettingsFile registry(config.settingsFolder(), config.autostartFolder());
        registry.setKeyPath(settingsKey);
        EXPECT_EQ(registry.readValue("Fois"), c.fois);
        EXPECT_THROW(registry.checkReadable(), Failure);

        registry.writeValue("Heure", "True");
        registry.writeValue("Actif", "0");
        const QStringList copies =
            QDir(config.settingsFolder()).entryList({"skarpo.conf.bad-*"}, QDir::Files);
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(readBytes(config.settingsFolder() + "/" + copies[0]), c.bytes);

        QSettings rebuilt(config.settingsFile(), QSettings::IniFormat);
        rebuilt.allKeys();
        EXPECT_EQ(rebuilt.status(), QSettings::NoError);
        EXPECT_EQ(registry.readValue("Heure"), "True");
        EXPECT_EQ(registry.readValue("Fois"), c.fois);
        EXPECT_NO_THROW(registry.checkReadable()) << "the rebuilt file reads in full";
    }
}

TEST_F(SettingsFileTest, AHandWrittenFileReadsAsTheUserMeantIt) {
    QDir().mkpath(m_config.settingsFolder());
    writeBytes(m_config.settingsFile(), "[HKEY_LOCAL_MACHINE\\Software\\Skarpo]\n"
                                        "Fois = 12\n"
                                        "Temps=2 heures, ou plus\n"
                                        "Dur\xc3\xa9"
                                        "e=\"a; b\"\n"
                                        "; a comment\n");
    auto registry = open();
    EXPECT_EQ(registry->readValue("fois"), "12");
    EXPECT_EQ(registry->readValue("Temps"), "2 heures, ou plus");
    EXPECT_EQ(registry->readValue("Durée"), "a; b");
    registry->writeValue("Fois", "5");
    EXPECT_EQ(open()->readValue("Temps"), "2 heures, ou plus");
    EXPECT_EQ(open()->readValue("Fois"), "5");
}

TEST_F(SettingsFileTest, TheFactoryFollowsXdgConfigHome) {
    const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray oldHome = qgetenv("HOME");
    ConfigFolder home;
    qputenv("HOME", home.root().toUtf8());

    qputenv("XDG_CONFIG_HOME", m_config.root().toUtf8());
    auto registry = makeUserSettingsFile();
    registry->setKeyPath(settingsKey);
    registry->writeValue("Fois", "5");
    registry->setKeyPath("HKEY_LOCAL_MACHINE\\software\\microsoft\\windows\\currentversion\\run");
    registry->writeValue("Skarpo", "/usr/bin/skarpo");
    EXPECT_TRUE(QFile::exists(m_config.settingsFile()));
    EXPECT_TRUE(QFile::exists(m_config.autostartFile()));

    // A relative XDG_CONFIG_HOME is ignored, as the base directory rules say.
    qputenv("XDG_CONFIG_HOME", "relative/config");
    registry = makeUserSettingsFile();
    registry->setKeyPath(settingsKey);
    registry->writeValue("Fois", "6");
    EXPECT_TRUE(QFile::exists(home.root() + "/.config/skarpo/skarpo.conf"));

    if (hadConfig)
        qputenv("XDG_CONFIG_HOME", oldConfig);
    else
        qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", oldHome);
}

} // namespace
} // namespace skarpo::linux
