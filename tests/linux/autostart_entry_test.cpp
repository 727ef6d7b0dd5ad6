/*
 * Tests the start-at-login entry against real tools. Each written file is checked with
 * desktop-file-validate and read back through a Python helper that uses GLib, as well as through
 * the program's own DesktopEntry parser. The AutostartTest fixture gives each test a fresh
 * ConfigFolder, and open() builds an AutostartEntry over its autostart folder, so several
 * instances can see the same file on disk. The tests cover paths full of characters the Exec rules
 * treat specially, turning the entry off and on, keeping lines the program does not manage, and
 * reading hand-written entries. They also check that failed writes leave the file as it was.
 */
#include "core/base/failure.h"
#include "linux/autostart_entry.h"
#include "linux/desktop_entry.h"
#include "support/test_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <memory>
#include <string>
#include <vector>

namespace skarpo::linux {

using core::Failure;
namespace {

using test::ConfigFolder;
using test::readBytes;
using test::writeBytes;

// Outcome of a child process. The exit code is -1 when the process timed out or did not exit
// normally, and the output holds stdout and stderr merged.
struct Run {
    int exitCode = -1;
    QString output;
};

// Runs a program to completion and waits at most 20 seconds. On a timeout the output holds a
// message instead of the program's text.
Run run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(20000))
        return {-1, program + " did not finish"};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// desktop-file-validate's verdict: it exits with 1 on errors and prints warnings and hints without failing.
void expectValid(const QString& file) {
    const Run check = run("desktop-file-validate", {file});
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    // Warnings and hints alone pass. Any output holding the word error fails the check, even when
    // the exit code is 0.
    EXPECT_FALSE(check.output.contains("error")) << check.output.toStdString();
}

struct GlibReading {
    QStringList argv;
    bool hidden = false;
};

// How GLib, which the desktop sessions build on, reads the entry.
GlibReading readWithGlib(const QString& file) {
    const Run reading = run("/usr/bin/python3", {LINUX_TEST_DIR "/desktop_exec_argv.py", file});
    const QJsonObject json = QJsonDocument::fromJson(reading.output.toUtf8()).object();
    // A failed read is recorded but does not stop the test. The result then has an empty argv and
    // hidden false, so the later comparisons fail along with it.
    if (reading.exitCode != 0 || json.isEmpty())
        ADD_FAILURE() << "GLib could not read the entry: " << reading.output.toStdString();
    GlibReading result;
    for (const auto& argument : json["argv"].toArray())
        result.argv << argument.toString();
    result.hidden = json["hidden"].toBool();
    return result;
}

// A file the program's parser rejects aborts the test through an exception rather than yielding a
// blank entry.
DesktopEntry entryAt(const QString& file) {
    const auto entry = DesktopEntry::parse(readBytes(file));
    if (!entry)
        throw std::runtime_error("not a desktop entry: " + file.toStdString());
    return *entry;
}

class AutostartTest : public ::testing::Test {
  protected:
    // Each call makes a new AutostartEntry over the same folder, so a second instance only knows
    // what the first wrote to disk.
    std::unique_ptr<AutostartEntry> open() {
        return std::make_unique<AutostartEntry>(m_config.autostartFolder());
    }

    ConfigFolder m_config;
};

TEST_F(AutostartTest, TheEntryStartsTheProgramWhateverCharactersItsPathHolds) {
    // Every path must come back unchanged from both readers. Quotes, dollar signs, backquotes,
    // backslashes and percent signs are all special in an Exec value. Blanks around the path, a
    // tab, a newline, a trailing backslash and a bare name test the edges.
    const std::vector<std::string> paths = {
        "/opt/skarpo/skarpo",
        "/home/jo/My Programs/skarpo",
        "/home/jo/\"quoted\"/skarpo",
        "/home/jo/it's/skarpo",
        "/home/jo/$HOME/${PATH}/skarpo",
        "/home/jo/back\\slash/two\\\\/skarpo",
        "/home/jo/`date`/skarpo",
        "/home/jo/100%/%f %u %%/skarpo",
        "/home/jo/tab\there/new\nline/skarpo",
        "/home/jo/;&|<>~*?#()[]{}!/skarpo",
        "/home/jo/Éléments ∞ 日本/skarpo",
        " /blanks around ",
        "/ends/with/a/backslash\\",
        "skarpo",
    };
    auto autostart = open();
    // One instance rewrites the same file for each path, so each enable must replace the previous
    // Exec rather than add to it.
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        autostart->enable(path);
        expectValid(m_config.autostartFile());
        EXPECT_EQ(autostart->program().toStdString(), path);
        EXPECT_TRUE(autostart->exists());
        const GlibReading glib = readWithGlib(m_config.autostartFile());
        // GLib must split Exec into exactly one argument, the whole path, with no field code
        // expanded or dropped.
        EXPECT_EQ(glib.argv, QStringList{QString::fromStdString(path)});
        EXPECT_FALSE(glib.hidden);
    }
    // Only the last path's file is checked for the fixed keys, and Hidden must be absent while the
    // entry is on.
    const DesktopEntry entry = entryAt(m_config.autostartFile());
    EXPECT_EQ(entry.value("Type"), "Application");
    EXPECT_EQ(entry.value("Name"), "Skarpo");
    EXPECT_EQ(entry.value("Icon"), "org.skarpo.Skarpo");
    EXPECT_EQ(entry.value("Terminal"), "false");
    EXPECT_EQ(entry.value("X-GNOME-Autostart-enabled"), "true");
    EXPECT_EQ(entry.value("Hidden"), std::nullopt);
}

TEST_F(AutostartTest, TurningTheEntryOffKeepsTheFileButHidesIt) {
    auto autostart = open();
    // Before anything is written there is no file, and program() reports an empty string.
    EXPECT_FALSE(autostart->exists());
    EXPECT_EQ(autostart->program().toStdString(), "");

    autostart->enable("/opt/skarpo/skarpo");
    // disable keeps both the file and the path in Exec, but marks the entry off in the standard
    // key and the GNOME key. program() then reports empty, because the entry is off.
    autostart->disable();
    expectValid(m_config.autostartFile());
    DesktopEntry entry = entryAt(m_config.autostartFile());
    EXPECT_EQ(entry.value("Hidden"), "true");
    EXPECT_EQ(entry.value("X-GNOME-Autostart-enabled"), "false");
    EXPECT_EQ(splitExecValue(entry.value("Exec").value_or("")), QStringList{"/opt/skarpo/skarpo"});
    EXPECT_TRUE(readWithGlib(m_config.autostartFile()).hidden);
    EXPECT_TRUE(autostart->exists());
    EXPECT_EQ(autostart->program().toStdString(), "");

    // Enabling again removes Hidden instead of setting it to false.
    autostart->enable("/usr/bin/skarpo");
    entry = entryAt(m_config.autostartFile());
    EXPECT_EQ(entry.value("Hidden"), std::nullopt);
    EXPECT_EQ(entry.value("X-GNOME-Autostart-enabled"), "true");
    EXPECT_EQ(autostart->program().toStdString(), "/usr/bin/skarpo");

    // Turned off before it was ever on: the entry exists, off.
    ConfigFolder fresh;
    AutostartEntry other(fresh.autostartFolder());
    // disable on a folder with no entry writes one, so off is recorded in a file rather than left
    // as an absent file.
    other.disable();
    expectValid(fresh.autostartFile());
    EXPECT_TRUE(other.exists());
    EXPECT_FALSE(other.enabled());
    EXPECT_EQ(entryAt(fresh.autostartFile()).value("Hidden"), "true");
}

TEST_F(AutostartTest, LinesTheProgramDoesNotManageAreKept) {
    QDir().mkpath(m_config.autostartFolder());
    writeBytes(m_config.autostartFile(), "# kept by hand\n"
                                         "[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Skarpo\n"
                                         "Name[fr]=Skarpo en français\n"
                                         "Exec=/old/skarpo\n"
                                         "Actions=Quit;\n"
                                         "X-GNOME-Autostart-Delay=5\n"
                                         "\n"
                                         "[Desktop Action Quit]\n"
                                         "Name=Quit\n"
                                         "Exec=skarpo --quit\n");
    // The hand-written file has a comment, a localized name, an action group and a GNOME delay
    // key, and enable must rewrite only the keys it manages.
    open()->enable("/new/skarpo");
    expectValid(m_config.autostartFile());
    const QString text = QString::fromUtf8(readBytes(m_config.autostartFile()));
    for (const char* line :
         {"# kept by hand\n[Desktop Entry]\n", "Name[fr]=Skarpo en français\n", "Actions=Quit;\n",
          "X-GNOME-Autostart-Delay=5\n", "\n\n[Desktop Action Quit]\nName=Quit\nExec=skarpo --quit\n"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\nin:\n" << text.toStdString();
    // Exactly two Exec lines must remain: the main one, now replaced, and the action's, untouched.
    EXPECT_EQ(text.count("Exec="), 2);
    // A fresh instance reads the new program back from disk.
    EXPECT_EQ(open()->program().toStdString(), "/new/skarpo");
}

TEST_F(AutostartTest, EntriesWrittenByHandAreReadByTheSameRules) {
    struct Case {
        QByteArray exec;
        std::string program;
    };
    // Exec values as a person might write them: blanks around '=', quoting, and field codes after
    // the program. They also use the Exec double escaping, in which the four backslashes in the
    // file become one. Unclosed quotes, a bad escape, an empty value and entries turned off by
    // either key all give an empty program, yet the file still exists.
    const std::vector<Case> cases = {
        {"Exec=/usr/bin/skarpo", "/usr/bin/skarpo"},
        {"Exec = \"/a b/skarpo\" --hidden %u", "/a b/skarpo"},
        {"Exec=\"/a \\\\\\\\ b\"", "/a \\ b"},
        {"Exec=\"/unclosed", ""},
        {"Exec=\"/bad \\escape\"", ""},
        {"Exec=", ""},
        {"Exec=/usr/bin/skarpo\nX-GNOME-Autostart-enabled=false", ""},
        {"Exec=/usr/bin/skarpo\nHidden=true", ""},
    };
    QDir().mkpath(m_config.autostartFolder());
    auto autostart = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exec.toStdString());
        writeBytes(m_config.autostartFile(),
                   "[Desktop Entry]\nType=Application\nName=Skarpo\n" + c.exec + "\n");
        // The same instance sees each rewrite, so program() must reflect the file as it is at each
        // call.
        EXPECT_EQ(autostart->program().toStdString(), c.program);
        EXPECT_TRUE(autostart->exists());
    }
}

TEST_F(AutostartTest, EntriesThatCannotBeWrittenFailAndLoseNothing) {
    auto autostart = open();
    // The Exec rules forbid '=' in the program's path.
    EXPECT_THROW(autostart->enable("/opt/a=b/skarpo"), Failure);
    // The refused path leaves no file behind.
    EXPECT_FALSE(QFile::exists(m_config.autostartFile()));

    // A folder where the file should be makes every write fail. exists() is false because there is
    // no file.
    QDir().mkpath(m_config.autostartFile());
    EXPECT_THROW(autostart->enable("/opt/skarpo/skarpo"), Failure);
    EXPECT_THROW(autostart->disable(), Failure);
    EXPECT_FALSE(autostart->exists());
    EXPECT_EQ(autostart->program().toStdString(), "");
    QDir(m_config.autostartFile()).removeRecursively();

    const QByteArray mine = "[Desktop Entry]\nType=Application\nName=Mine\nExec=/usr/bin/mine\n";
    // While the file cannot be read, the entry counts as existing but its program is unknown.
    // enable refuses rather than replace content it could not read.
    test::whileUnreadable(m_config.autostartFile(), mine, [&] {
        auto unreadable = open();
        EXPECT_EQ(unreadable->program().toStdString(), "");
        EXPECT_TRUE(unreadable->exists());
        EXPECT_THROW(unreadable->enable("/opt/skarpo/skarpo"), Failure);
    });
    EXPECT_EQ(readBytes(m_config.autostartFile()), mine);

    {
        test::FileSizeLimit limit(mine.size()); // no room for a longer entry
        // A write that would go beyond the size limit must fail.
        EXPECT_THROW(autostart->enable("/opt/" + std::string(1000, 'x')), Failure);
    }
    // The earlier content must still be whole after the failed write.
    EXPECT_EQ(readBytes(m_config.autostartFile()), mine);

    // Not a desktop entry at all: kept aside, then replaced by a good entry.
    const QByteArray garbage("\x00\xff not an entry\n", 16);
    writeBytes(m_config.autostartFile(), garbage);
    autostart->enable("/opt/skarpo/skarpo");
    expectValid(m_config.autostartFile());
    EXPECT_EQ(autostart->program().toStdString(), "/opt/skarpo/skarpo");
    // The unparsable file is moved aside under a name starting skarpo.desktop.bad- in the same
    // folder. Exactly one such copy must exist, holding the old bytes unchanged.
    const QStringList copies =
        QDir(m_config.autostartFolder()).entryList({"skarpo.desktop.bad-*"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readBytes(m_config.autostartFolder() + "/" + copies[0]), garbage);
}

} // namespace
} // namespace skarpo::linux
