#include "core/base/command_line.h"
#include "core/windows/about_window.h"
#include "fakes/fake_desktop.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_reporter.h"
#include "linux/settings_file_values.h"
#include "linux/system_information.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>

using namespace skarpo;
using core::RegistryValues;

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

TEST(SystemInformation, FirstToolOfTheListFoundInAbsoluteFoldersOfPath) {
    Folder first("bin");
    Folder second("other bin");
    first.addFile("kinfocenter", false); // not a program
    first.addFile("gnome-system-monitor", true);
    second.addFile("hardinfo", true);
    const QString path = first.path() + ":" + second.path();
    EXPECT_EQ(linux::systemInformationCommand(path),
              core::quoteArgument((second.path() + "/hardinfo").toStdString()))
        << "hardinfo comes before the system monitor in the list";
    EXPECT_EQ(core::splitCommandLine(linux::systemInformationCommand(path))->front(),
              (second.path() + "/hardinfo").toStdString());
    EXPECT_EQ(linux::systemInformationCommand(first.path()),
              (first.path() + "/gnome-system-monitor").toStdString());
    EXPECT_EQ(linux::systemInformationCommand(""), "");
    const QString current = QDir::currentPath();
    QDir::setCurrent(second.path());
    EXPECT_EQ(linux::systemInformationCommand(".:bin:"), "") << "relative folders are not searched";
    QDir::setCurrent(current);
}

// The About window's reads over the real settings file.
class FileRegistryValuesTest : public ::testing::Test {
  protected:
    std::unique_ptr<linux::SettingsFile> registry() const {
        return std::make_unique<linux::SettingsFile>(m_dir.path() + "/skarpo", m_dir.path() + "/autostart");
    }
    long read(std::uint32_t root, const std::string& key, const std::string& name, std::string& text,
              std::uint32_t& size) {
        RegistryValues::Key handle = 0;
        if (const long opened = values.openKey(root, key, handle); opened != 0)
            return opened;
        std::array<std::uint8_t, 1024> buffer{};
        size = buffer.size();
        std::uint32_t type = 0;
        const long result = values.queryValue(handle, name, type, buffer, size);
        values.closeKey(handle);
        if (result == 0) {
            EXPECT_EQ(type, RegistryValues::RegSz);
            text.assign(reinterpret_cast<const char*>(buffer.data()), size);
        }
        return result;
    }

    QTemporaryDir m_dir;
    std::string tool = "/usr/bin/hardinfo";
    linux::SettingsFileValues values{registry(), [this] { return tool; }};
};

TEST_F(FileRegistryValuesTest, ReadsTextValuesWithTheirNulAndAnswersTheToolKey) {
    auto writer = registry();
    writer->setKeyPath("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location");
    writer->writeValue("MSINFO", "/opt/info");
    writer->writeValue("Long", std::string(1023, 'x'));
    writer->writeValue("Longer", std::string(1024, 'x'));

    std::string text;
    std::uint32_t size = 0;
    const auto hklm = RegistryValues::HkeyLocalMachine;
    EXPECT_EQ(read(hklm, "software\\microsoft\\shared tools location\\", "msinfo", text, size), 0);
    EXPECT_EQ(text, std::string("/opt/info") + '\0');
    EXPECT_EQ(read(hklm, "SOFTWARE\\Microsoft\\Shared Tools Location", "Long", text, size), 0);
    EXPECT_EQ(size, 1024u);
    EXPECT_EQ(read(hklm, "SOFTWARE\\Microsoft\\Shared Tools Location", "Longer", text, size),
              RegistryValues::ErrorMoreData);
    EXPECT_EQ(size, 1025u);
    EXPECT_EQ(read(hklm, "SOFTWARE\\Microsoft\\Shared Tools Location", "Missing", text, size),
              RegistryValues::ErrorFileNotFound);
    EXPECT_EQ(read(hklm, "SOFTWARE\\Missing", "MSINFO", text, size), RegistryValues::ErrorFileNotFound);
    EXPECT_EQ(read(0x80000001, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", text, size),
              RegistryValues::ErrorFileNotFound)
        << "another root is another key";

    EXPECT_EQ(read(hklm, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", text, size), 0);
    EXPECT_EQ(text, tool + '\0');
    EXPECT_EQ(read(hklm, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "Other", text, size),
              RegistryValues::ErrorFileNotFound);
    tool.clear();
    EXPECT_EQ(read(hklm, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", text, size),
              RegistryValues::ErrorFileNotFound);
    EXPECT_FALSE(QFile::exists(m_dir.path() + "/autostart")) << "reading writes nothing";
}

TEST_F(FileRegistryValuesTest, TheAboutWindowFindsTheToolInTheFolderTheStoreNames) {
    fakes::FakeReporter reporter;
    tool.clear();
    auto writer = registry();
    writer->setKeyPath("HKLM\\SOFTWARE\\Microsoft\\Shared Tools Location");
    writer->writeValue("MSINFO", "/opt/info");
    fakes::FakeDesktop desktop;
    desktop.files.insert("/opt/info/MSINFO32.EXE");
    fakes::FakeMessageBoxes messages;
    core::windows::AboutWindow about(desktop, values, messages, reporter);
    about.StartSysInfo();
    EXPECT_EQ(desktop.started, (std::vector<fakes::FakeDesktop::Started>{{"/opt/info/MSINFO32.EXE", {}}}));
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
