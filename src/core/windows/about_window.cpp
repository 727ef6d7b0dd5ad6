#include "core/windows/about_window.h"

#include "core/base/attempt.h"
#include "core/base/command_line.h"
#include "core/base/failure.h"

#include <array>
#include <vector>

namespace skarpo::core::windows {

using controls::Alignment;
using controls::CommandButton;
using controls::Label;
using controls::Line;
using controls::PictureBox;
using controls::Twips;
using core::RegistryValues;

// The build gives the version (the project's version in CMake).
const AboutWindow::Version AboutWindow::ProgramVersion{SKARPO_VERSION_MAJOR, SKARPO_VERSION_MINOR,
                                                       SKARPO_VERSION_PATCH};

namespace {

constexpr std::int32_t Black = 0x000000;
constexpr std::int32_t Blue = 0x0000FF;
constexpr std::int32_t White = 0xFFFFFF;
constexpr std::int32_t Grey = 0x808080;

Label& look(Label& label, std::int32_t colour, int pointSize = 0, bool bold = false, bool underline = false) {
    label.foreColour = colour;
    label.pointSize = pointSize;
    label.bold = bold;
    label.underline = underline;
    return label;
}

Label& link(Label& label) {
    look(label, Blue, 0, true, true);
    label.linkCursor = true;
    return label;
}

} // namespace

AboutWindow::AboutWindow(core::Desktop& desktop, core::RegistryValues& registry, core::MessageBoxes& messages,
                         core::Reporter& reporter)
    : Window("frmAbout", "A propos de Skarpo", 5790, 4260),
      picIcon(make<PictureBox>("picIcon", Twips{240, 240, 540, 540}, nullptr, "skarpo")),
      lblTitle(look(make<Label>("lblTitle", Twips{1050, 240, 3885, 480}, "Titre de l'application", nullptr,
                                Alignment::Center),
                    Black, 24, true)),
      lblVersion(
          make<Label>("lblVersion", Twips{1080, 780, 3885, 225}, "Version 1.0", nullptr, Alignment::Center)),
      lblDescription(look(make<Label>("lblDescription", Twips{1440, 1080, 3165, 450},
                                      "Skarpo, écrit par l'équipe Skarpo. Tous droits réservés 2001-2025.",
                                      nullptr, Alignment::Center),
                          Black)),
      Label6(link(make<Label>("Label6", Twips{960, 1560, 4095, 255}, std::string("Site Web : ") + WebAddress,
                              nullptr, Alignment::Center))),
      Label1(
          link(make<Label>("Label1", Twips{1800, 1920, 2535, 255}, std::string("E-Mail :  ") + MailAddress))),
      // An etched separator: a grey line over a wider white one.
      Line1White(make<Line>("Line1White", 120, 5669, 2520, White, 2)),
      Line1Grey(make<Line>("Line1Grey", 120, 5684, 2520, Grey, 1)),
      lblDisclaimer(
          look(make<Label>("lblDisclaimer", Twips{240, 2640, 3870, 1485},
                           "Avertissement : ce logiciel est fourni tel quel, sans aucune garantie. "
                           "L'auteur ne saurait être tenu pour responsable d'une coupure de connection, "
                           "d'une perte de données ou de tout autre dommage lié à son utilisation. "
                           "Vous pouvez le copier et le diffuser librement, sans le modifier."),
               Black)),
      cmdOK(make<CommandButton>("cmdOK", Twips{4320, 2760, 1260, 345}, "OK")),
      cmdSysInfo(make<CommandButton>("cmdSysInfo", Twips{4320, 3240, 1245, 345}, "&Infos système...")),
      m_desktop(desktop), m_registry(registry), m_messages(messages), m_reporter(reporter) {
    showInTaskbar = false;
    minimiseButton = false;
    centred = true;
    cmdOK.isDefault = true;
    cmdOK.isCancel = true;
    cmdOK.onClick = [this] { cmdOK_Click(); };
    cmdSysInfo.onClick = [this] { cmdSysInfo_Click(); };
    Label6.onClick = [this] { Label6_Click(); };
    Label1.onClick = [this] { Label1_Click(); };
}

void AboutWindow::Form_Load() {
    setCaption(Title);
    lblVersion.setCaption("Version " + std::to_string(ProgramVersion.major) + "." +
                          std::to_string(ProgramVersion.minor) + "." +
                          std::to_string(ProgramVersion.revision));
    lblTitle.setCaption(Title);
}

void AboutWindow::cmdOK_Click() {
    close();
}

void AboutWindow::cmdSysInfo_Click() {
    StartSysInfo();
}

void AboutWindow::Label6_Click() {
    m_desktop.openUrl(WebAddress);
}

void AboutWindow::Label1_Click() {
    m_desktop.openUrl(std::string("mailto:") + MailAddress);
}

bool AboutWindow::startCommandLine(const std::string& line) {
    // Split here and started without a shell: the stored text names a program and its arguments, nothing
    // more.
    const auto words = core::splitCommandLine(line);
    if (!words || words->empty())
        return false;
    return m_desktop.startProgram(words->front(), std::vector<std::string>(words->begin() + 1, words->end()));
}

bool AboutWindow::startNamedTool() {
    std::string path;
    if (GetKeyValue(RegistryValues::HkeyLocalMachine, ToolKey, ToolValue, path))
        return startCommandLine(path);
    if (GetKeyValue(RegistryValues::HkeyLocalMachine, ToolFolderKey, ToolFolderValue, path)) {
        const std::string file = path + "/" + ToolFile;
        return m_desktop.isOrdinaryFile(file) && m_desktop.startProgram(file, {});
    }
    return false;
}

void AboutWindow::StartSysInfo() {
    // An unreadable value ends in the message too.
    bool started = false;
    attempt(m_reporter, Subsystem::Windows, "starting the system information",
            [&] { started = startNamedTool(); });
    if (!started)
        m_messages.tell(NotAvailable, Title);
}

bool AboutWindow::GetKeyValue(std::uint32_t root, const std::string& keyName, const std::string& valueName,
                              std::string& valueText) {
    RegistryValues::Key key = 0;
    if (m_registry.openKey(root, keyName, key) != RegistryValues::ErrorSuccess) {
        valueText.clear();
        return false;
    }
    // Closed on every way out, the throw for an empty value included.
    struct Closer {
        RegistryValues& registry;
        RegistryValues::Key key;
        ~Closer() { registry.closeKey(key); }
    } closer{m_registry, key};

    std::array<std::uint8_t, 1024> buffer{};
    std::uint32_t size = buffer.size();
    std::uint32_t type = 0;
    if (m_registry.queryValue(key, valueName, type, buffer, size) != RegistryValues::ErrorSuccess) {
        valueText.clear();
        return false;
    }
    if (size == 0)
        throw Failure("an empty value has no last character to trim");
    std::string text(reinterpret_cast<const char*>(buffer.data()), size);
    if (text.back() == '\0')
        text.pop_back();

    switch (type) {
    case RegistryValues::RegSz:
        valueText = text;
        break;
    case RegistryValues::RegDword: {
        // Little-endian: the last byte is the most significant.
        std::uint32_t number = 0;
        for (std::uint32_t i = std::min<std::uint32_t>(size, 4); i-- > 0;)
            number = number << 8 | buffer[i];
        valueText = std::to_string(number);
        break;
    }
    default:
        // Other types leave the text as it was.
        break;
    }
    return true;
}

} // namespace skarpo::core::windows
