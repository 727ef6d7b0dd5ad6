#include "core/base/command_line.h"
#include "core/windows/about_window.h"
#include "fakes/fake_desktop.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_reporter.h"
#include "linux/system_information_tool.h"
#include "support/test_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

using namespace skarpo;
using test::readBytes;

namespace {

TEST(CommandLine, SplitsIntoWordsWithoutExpandingAnything) {
    using Words = std::vector<std::string>;
    struct Case {
        const char* line;
        std::optional<Words> words;
    };
    const Case cases[] = {
        {"/usr/bin/kinfocenter", Words{"/usr/bin/kinfocenter"}},
        {"  tool\t-a   -b ", Words{"tool", "-a", "-b"}},
        {"", Words{}},
        {"'/opt/my tools/info' --all", Words{"/opt/my tools/info", "--all"}},
        {R"("a \"quoted\" \\ \$ \n word")", Words{R"(a "quoted" \ $ \n word)"}},
        {R"(one\ word 'it'\''s' "" '')", Words{"one word", "it's", "", ""}},
        {"tool; rm -rf ~ | cat > /tmp/x && $(id) `id` $HOME *",
         Words{"tool;", "rm", "-rf", "~", "|", "cat", ">", "/tmp/x", "&&", "$(id)", "`id`", "$HOME", "*"}},
        {"'unterminated", std::nullopt},
        {"\"unterminated \\\"", std::nullopt},
        {"trailing\\", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::splitCommandLine(c.line), c.words) << c.line;

    for (const char* argument : {"/usr/bin/tool", "/opt/my tools/it's", "", "$HOME;`id`", "a\"b\\c", "é\tx"})
        EXPECT_EQ(core::splitCommandLine(core::quoteArgument(argument)), Words{argument}) << argument;
}

class Folder {
  public:
    explicit Folder(const QString& name) : m_path(m_dir.path() + "/" + name) { QDir().mkpath(m_path); }
    const QString& path() const { return m_path; }
    void addFile(const QString& name, bool executable) const {
        QFile file(m_path + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                       : QFile::ReadOwner | QFile::WriteOwner);
    }

  private:
    QTemporaryDir m_dir;
    QString m_path;
};

class SystemInformationToolTest : public ::testing::Test {
  protected:
    std::unique_ptr<linux::SettingsFile> settings() const {
        return std::make_unique<linux::SettingsFile>(m_config.settingsFolder(), m_config.autostartFolder());
    }
    // The tool over the settings file, with `searchPath` as PATH.
    linux::SystemInformationTool tool(const QString& searchPath = {}) {
        return linux::SystemInformationTool(settings(), searchPath, reporter);
    }
    // Names the tool's folder in the settings file, as the user would.
    void nameFolder(const std::string& key, const std::string& name, const std::string& folder) const {
        auto writer = settings();
        writer->setKeyPath(key);
        writer->writeValue(name, folder);
    }

    test::ConfigFolder m_config;
    fakes::FakeReporter reporter;
};

TEST_F(SystemInformationToolTest, TheFirstToolOfTheListFoundInAbsoluteFoldersOfPathIsTheCommandLine) {
    Folder first("bin");
    Folder second("other bin");
    first.addFile("kinfocenter", false); // not a program
    first.addFile("gnome-system-monitor", true);
    second.addFile("hardinfo", true);
    const QString path = first.path() + ":" + second.path();
    EXPECT_EQ(tool(path).commandLine(), core::quoteArgument((second.path() + "/hardinfo").toStdString()))
        << "hardinfo comes before the system monitor in the list";
    EXPECT_EQ(core::splitCommandLine(tool(path).commandLine())->front(),
              (second.path() + "/hardinfo").toStdString());
    EXPECT_EQ(tool(first.path()).commandLine(), (first.path() + "/gnome-system-monitor").toStdString());
    EXPECT_EQ(tool("").commandLine(), "");
    const QString current = QDir::currentPath();
    QDir::setCurrent(second.path());
    EXPECT_EQ(tool(".:bin:").commandLine(), "") << "relative folders are not searched";
    QDir::setCurrent(current);
}

TEST_F(SystemInformationToolTest, TheFolderIsReadFromTheSettingsFileWithoutWritingAnything) {
    EXPECT_EQ(tool().toolFolder(), "") << "no settings file";
    nameFolder("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools", "MSINFO", "/opt/elsewhere");
    EXPECT_EQ(tool().toolFolder(), "") << "another key";
    // Names as the user may have spelled them: any case, the short root.
    nameFolder("hklm\\software\\microsoft\\shared tools location\\", "msinfo", "/opt/info");
    EXPECT_EQ(tool().toolFolder(), "/opt/info");
    // Longer than anything the original's 1024-byte buffer took.
    const std::string deep = "/opt/" + std::string(1100, 'x');
    nameFolder("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", deep);
    const QByteArray before = readBytes(m_config.settingsFile());
    EXPECT_EQ(tool().toolFolder(), deep);
    EXPECT_EQ(readBytes(m_config.settingsFile()), before) << "reading writes nothing";
    EXPECT_FALSE(QFile::exists(m_config.autostartFolder()));
    EXPECT_TRUE(reporter.lines.empty());
}

// With no folder it may copy the settings into, the settings file cannot be read: that is said in the log
// and the folder is not there.
TEST_F(SystemInformationToolTest, ASettingsFileThatCannotBeReadIsLoggedAndNamesNoFolder) {
    nameFolder("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", "/opt/info");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray temporary = qgetenv("TMPDIR");
    qputenv("XDG_RUNTIME_DIR", "");
    qputenv("TMPDIR", m_config.settingsFile().toUtf8()); // a file: nothing can be made in it, even by root
    const std::string folder = tool().toolFolder();
    qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("TMPDIR", temporary);
    EXPECT_EQ(folder, "");
    const auto log = reporter.of(core::Subsystem::Windows);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind(
                  "reading the system-information tool's folder failed: cannot create a temporary folder", 0),
              0u)
        << log[0];
}

TEST_F(SystemInformationToolTest, TheAboutWindowStartsTheToolInTheFolderTheSettingsName) {
    nameFolder("HKLM\\SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", "/opt/info");
    fakes::FakeDesktop desktop;
    desktop.files.insert("/opt/info/MSINFO32.EXE");
    fakes::FakeMessageBoxes messages;
    auto systemInformation = tool();
    core::windows::AboutWindow about(desktop, systemInformation, messages, reporter);
    about.startSystemInformation();
    EXPECT_EQ(desktop.started, (std::vector<fakes::FakeDesktop::Started>{{"/opt/info/MSINFO32.EXE", {}}}));
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
