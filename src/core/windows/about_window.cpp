/*
 * Builds the About window as a fixed layout of controls measured in twips, and wires their clicks
 * to closing, opening the web site, writing a mail and starting the system-information tool. The
 * constructor makes every control through make<> with its name, rectangle and design text, styling
 * labels with two local helpers. load() then replaces the caption, title and version with values
 * taken from the class constants and the build's version numbers. The desktop, system-information
 * source, message boxes and reporter are held by reference and must outlive the window.
 */
#include "core/windows/about_window.h"

#include "core/base/attempt.h"

#include <cstdint>
#include <vector>

namespace skarpo::core::windows {

using controls::Alignment;
using controls::CommandButton;
using controls::Label;
using controls::Line;
using controls::PictureBox;
using controls::Twips;

// The build gives the version and the home page (the project's in CMake).
const AboutWindow::Version AboutWindow::ProgramVersion{SKARPO_VERSION_MAJOR, SKARPO_VERSION_MINOR,
                                                       SKARPO_VERSION_PATCH};
const char* const AboutWindow::WebAddress = SKARPO_HOMEPAGE;

namespace {

constexpr std::int32_t Black = 0x000000;
constexpr std::int32_t Blue = 0x0000FF;
constexpr std::int32_t White = 0xFFFFFF;
constexpr std::int32_t Grey = 0x808080;

// Sets all four font properties together, so a label passed through it loses any bold or underline
// it had before; it returns the same label so the call can sit inside a member initialiser that
// binds a reference.
Label& look(Label& label, std::int32_t colour, int pointSize = 0, bool bold = false, bool underline = false) {
    label.foreColour = colour;
    label.pointSize = pointSize;
    label.bold = bold;
    label.underline = underline;
    return label;
}

// Blue, bold and underlined with the link cursor; used for webLink and mailLink, whose clicks are
// wired in the constructor body.
Label& link(Label& label) {
    look(label, Blue, 0, true, true);
    label.linkCursor = true;
    return label;
}

} // namespace

// Every control is made in the initialiser list because the members are references bound to what
// make<> returns; the title and version captions given here are overwritten by load().
AboutWindow::AboutWindow(core::Desktop& desktop, core::SystemInformation& systemInformation,
                         core::MessageBoxes& messages, core::Reporter& reporter)
    : Window("aboutWindow", "A propos de Skarpo", 5790, 4260),
      programIcon(make<PictureBox>("programIcon", Twips{240, 240, 540, 540}, nullptr, "skarpo")),
      title(look(make<Label>("title", Twips{1050, 240, 3885, 480}, "Titre de l'application", nullptr,
                             Alignment::Center),
                 Black, 24, true)),
      version(make<Label>("version", Twips{1080, 780, 3885, 225}, "Version 1.0", nullptr, Alignment::Center)),
      description(look(make<Label>("description", Twips{1440, 1080, 3165, 450},
                                   "Skarpo, écrit par l'équipe Skarpo. Tous droits réservés 2001-2025.",
                                   nullptr, Alignment::Center),
                       Black)),
      webLink(link(make<Label>("webLink", Twips{960, 1560, 4095, 255},
                               std::string("Site Web : ") + WebAddress, nullptr, Alignment::Center))),
      mailLink(link(
          make<Label>("mailLink", Twips{1800, 1920, 2535, 255}, std::string("E-Mail :  ") + MailAddress))),
      // An etched separator: a grey line over a wider white one.
      separatorLight(make<Line>("separatorLight", 120, 5669, 2520, White, 2)),
      separatorShadow(make<Line>("separatorShadow", 120, 5684, 2520, Grey, 1)),
      disclaimer(
          look(make<Label>("disclaimer", Twips{240, 2640, 3870, 1485},
                           "Avertissement : ce logiciel est fourni tel quel, sans aucune garantie. "
                           "L'auteur ne saurait être tenu pour responsable d'une coupure de connection, "
                           "d'une perte de données ou de tout autre dommage lié à son utilisation. "
                           "Vous pouvez le copier et le diffuser librement, sans le modifier."),
               Black)),
      okButton(make<CommandButton>("okButton", Twips{4320, 2760, 1260, 345}, "OK")),
      systemInformationButton(
          make<CommandButton>("systemInformationButton", Twips{4320, 3240, 1245, 345}, "&Infos système...")),
      m_desktop(desktop), m_systemInformation(systemInformation), m_messages(messages), m_reporter(reporter) {
    // No taskbar button and no minimise box, and the window opens centred.
    showInTaskbar = false;
    minimiseButton = false;
    centred = true;
    // Being both the default and the cancel button, OK answers to Enter and to Escape, and either
    // way only closes the window.
    okButton.isDefault = true;
    okButton.isCancel = true;
    okButton.onClick = [this] { close(); };
    // Each handler captures this, so it calls back into this window's own members.
    systemInformationButton.onClick = [this] { startSystemInformation(); };
    webLink.onClick = [this] { openWebSite(); };
    mailLink.onClick = [this] { writeMail(); };
}

// The version line is built as in About::texts, so {2, 0, 5} shows "Version 2.0.5".
void AboutWindow::load() {
    setCaption(Title);
    version.setCaption("Version " + std::to_string(ProgramVersion.major) + "." +
                       std::to_string(ProgramVersion.minor) + "." + std::to_string(ProgramVersion.revision));
    title.setCaption(Title);
}

void AboutWindow::openWebSite() {
    m_desktop.openUrl(WebAddress);
}

void AboutWindow::writeMail() {
    m_desktop.openUrl(std::string("mailto:") + MailAddress);
}

void AboutWindow::startSystemInformation() {
    bool started = false;
    // started becomes true only when the tool path is non-empty and startProgram succeeds;
    // otherwise the NotAvailable box titled Title follows.
    attempt(m_reporter, Subsystem::Windows, "starting the system information", [&] {
        const std::string tool = m_systemInformation.toolPath();
        started = !tool.empty() && m_desktop.startProgram(tool, {});
    });
    if (!started)
        m_messages.tell(NotAvailable, Title);
}

} // namespace skarpo::core::windows
