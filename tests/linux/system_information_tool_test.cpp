#include "core/windows/about.h"
#include "fakes/fake_desktop.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_reporter.h"
#include "linux/system_information_tool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

using namespace skarpo;

namespace {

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

// The tool over `searchPath` as PATH.
std::string toolOn(const QString& searchPath) {
    return linux::SystemInformationTool(searchPath).toolPath();
}

TEST(SystemInformationTool, TheFirstToolOfTheListFoundInAbsoluteFoldersOfPathIsStarted) {
    Folder first("bin");
    Folder second("other bin");
    first.addFile("kinfocenter", false); // not a program
    first.addFile("gnome-system-monitor", true);
    second.addFile("hardinfo", true);
    EXPECT_EQ(toolOn(first.path() + ":" + second.path()), (second.path() + "/hardinfo").toStdString())
        << "hardinfo comes before the system monitor in the list";
    EXPECT_EQ(toolOn(first.path()), (first.path() + "/gnome-system-monitor").toStdString());
    EXPECT_EQ(toolOn(""), "");
    const QString current = QDir::currentPath();
    QDir::setCurrent(second.path());
    EXPECT_EQ(toolOn(".:bin:"), "") << "relative folders are not searched";
    QDir::setCurrent(current);
}

// The tool found is started as it is, however its path is spelled, with nothing in the log.
TEST(SystemInformationTool, TheAboutWindowStartsTheToolFound) {
    Folder folder("sys info; it's");
    folder.addFile("cpu-x", true);
    fakes::FakeDesktop desktop;
    fakes::FakeMessageBoxes messages;
    fakes::FakeReporter reporter;
    linux::SystemInformationTool tool(folder.path());
    core::windows::About about(desktop, tool, messages, reporter);
    about.startSystemInformation();
    EXPECT_EQ(desktop.started,
              (std::vector<fakes::FakeDesktop::Started>{{(folder.path() + "/cpu-x").toStdString(), {}}}));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(reporter.lines.empty());
}

} // namespace
