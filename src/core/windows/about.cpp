/*
 * Supplies the About window's texts and the actions behind its two links and its
 * system-information button, without owning any controls. texts() builds every string on each call
 * from the class constants, the build's version numbers and the two addresses. The three actions
 * go through the desktop, system-information source, message boxes and reporter, which are held by
 * reference and so must outlive the object.
 */
#include "core/windows/about.h"

#include "core/base/attempt.h"

namespace skarpo::core::windows {

// The build gives the version and the home page (the project's in CMake).
const About::Version About::ProgramVersion{SKARPO_VERSION_MAJOR, SKARPO_VERSION_MINOR, SKARPO_VERSION_PATCH};
const char* const About::WebAddress = SKARPO_HOMEPAGE;

// Static, so it needs no object; the version line joins the three numbers with dots, so {2, 0, 5}
// gives "Version 2.0.5".
About::Texts About::texts() {
    return {
        .caption = Title,
        .title = Title,
        .version = "Version " + std::to_string(ProgramVersion.major) + "." +
                   std::to_string(ProgramVersion.minor) + "." + std::to_string(ProgramVersion.revision),
        .description = "Skarpo, écrit par l'équipe Skarpo. Tous droits réservés 2001-2025.",
        .webLink = std::string("Site Web : ") + WebAddress,
        .mailLink = std::string("E-Mail :  ") + MailAddress,
        .disclaimer = "Avertissement : ce logiciel est fourni tel quel, sans aucune garantie. "
                      "L'auteur ne saurait être tenu pour responsable d'une coupure de connection, "
                      "d'une perte de données ou de tout autre dommage lié à son utilisation. "
                      "Vous pouvez le copier et le diffuser librement, sans le modifier.",
        .ok = "OK",
        .systemInformation = "&Infos système...",
    };
}

About::About(core::Desktop& desktop, core::SystemInformation& systemInformation, core::MessageBoxes& messages,
             core::Reporter& reporter)
    : m_desktop(desktop), m_systemInformation(systemInformation), m_messages(messages), m_reporter(reporter) {
}

void About::openWebSite() {
    m_desktop.openUrl(WebAddress);
}

// The mailto: prefix asks the desktop for a new mail addressed to MailAddress instead of a web
// page.
void About::writeMail() {
    m_desktop.openUrl(std::string("mailto:") + MailAddress);
}

void About::startSystemInformation() {
    // Stays false unless the lambda runs to its assignment and both checks pass; the message box
    // below follows whenever it is still false once attempt returns.
    bool started = false;
    attempt(m_reporter, Subsystem::Windows, "starting the system information", [&] {
        const std::string tool = m_systemInformation.toolPath();
        // The && stops at an empty path, so startProgram is never asked to run an empty tool path.
        started = !tool.empty() && m_desktop.startProgram(tool, {});
    });
    if (!started)
        m_messages.tell(NotAvailable, Title);
}

} // namespace skarpo::core::windows
