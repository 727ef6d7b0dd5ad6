#pragma once

#include "core/base/desktop.h"
#include "core/base/message_boxes.h"
#include "core/base/reporter.h"
#include "core/base/system_information.h"

#include <string>

namespace skarpo::core::windows {

// The About window's behaviour: the program's title and version, the maker's web site and e-mail address as
// links, the rights and a legal notice, and the system-information tool. Its texts are French in every
// language.
class About {
  public:
    struct Version {
        int major;
        int minor;
        int revision;
    };
    static const Version ProgramVersion;
    static constexpr char Title[] = "Skarpo";
    static const char* const WebAddress;
    static constexpr char MailAddress[] = "info@skarpo.example";
    static constexpr char NotAvailable[] = "Les informations système ne sont pas disponibles actuellement";

    // What the window shows.
    struct Texts {
        std::string caption;
        std::string title;
        std::string version;
        std::string description;
        std::string webLink;
        std::string mailLink;
        std::string disclaimer;
        std::string ok;
        std::string systemInformation;
    };
    static Texts texts();

    About(core::Desktop& desktop, core::SystemInformation& systemInformation, core::MessageBoxes& messages,
          core::Reporter& reporter);

    // The web site, and a new e-mail to the maker. Failures are not reported.
    void openWebSite();
    void writeMail();
    // Starts the desktop's system-information tool, or says that it is not available.
    void startSystemInformation();

  private:
    core::Desktop& m_desktop;
    core::SystemInformation& m_systemInformation;
    core::MessageBoxes& m_messages;
    core::Reporter& m_reporter;
};

} // namespace skarpo::core::windows
