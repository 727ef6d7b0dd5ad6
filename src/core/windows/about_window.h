#pragma once

#include "core/base/desktop.h"
#include "core/base/message_boxes.h"
#include "core/base/registry_values.h"
#include "core/base/reporter.h"
#include "core/controls/controls.h"
#include "core/controls/window.h"

#include <cstdint>
#include <string>

namespace skarpo::core::windows {

// The About window: the program's title and version, the maker's web site and e-mail address as links, the
// rights and a legal notice, and a button that starts the system-information tool. Its texts are French in
// every language. A new one is made for every opening.
class AboutWindow : public controls::Window {
  public:
    struct Version {
        int major;
        int minor;
        int revision;
    };
    static const Version ProgramVersion;
    static constexpr char Title[] = "Skarpo";
    static constexpr char WebAddress[] = "http://www.skarpo.example/";
    static constexpr char MailAddress[] = "info@skarpo.example";
    static constexpr char NotAvailable[] = "Les informations système ne sont pas disponibles actuellement";
    // Where the system-information tool is looked for: its command line, else the folder holding
    // MSINFO32.EXE.
    static constexpr char ToolKey[] = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
    static constexpr char ToolValue[] = "PATH";
    static constexpr char ToolFolderKey[] = "SOFTWARE\\Microsoft\\Shared Tools Location";
    static constexpr char ToolFolderValue[] = "MSINFO";
    static constexpr char ToolFile[] = "MSINFO32.EXE";

    AboutWindow(core::Desktop& desktop, core::RegistryValues& registry, core::MessageBoxes& messages,
                core::Reporter& reporter);

    controls::PictureBox& picIcon;
    controls::Label& lblTitle;
    controls::Label& lblVersion;
    controls::Label& lblDescription;
    controls::Label& Label6;
    controls::Label& Label1;
    controls::Line& Line1White;
    controls::Line& Line1Grey;
    controls::Label& lblDisclaimer;
    controls::CommandButton& cmdOK;
    controls::CommandButton& cmdSysInfo;

    // Caption, title and version line.
    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();
    // The web site, and a new e-mail to the maker. Failures are not reported.
    void Label6_Click();
    void Label1_Click();

    // Starts the system-information tool, or says that it is not available.
    void StartSysInfo();
    // Reads one registry value as text: type 1 as it is, type 4 as its number in decimal, with a closing NUL
    // dropped. False, with `valueText` emptied, when the key or the value cannot be read. A value of zero
    // bytes throws skarpo::core::Failure: it has no last character to trim.
    bool GetKeyValue(std::uint32_t root, const std::string& keyName, const std::string& valueName,
                     std::string& valueText);

  private:
    // Starts a command line; false when it is empty, badly quoted, or does not start.
    bool startCommandLine(const std::string& line);
    // Starts the tool the registry names; false when it names none that starts.
    bool startNamedTool();

    core::Desktop& m_desktop;
    core::RegistryValues& m_registry;
    core::MessageBoxes& m_messages;
    core::Reporter& m_reporter;
};

} // namespace skarpo::core::windows
