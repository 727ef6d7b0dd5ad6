#include "core/windows/help_window.h"

#include "core/i18n/builtin_texts.h"
#include "core/i18n/window_texts.h"

namespace skarpo::core::windows {

using controls::CommandButton;
using controls::Label;
using controls::PictureBox;
using controls::Twips;
// The design texts are the built-in texts of their codes (tab 2 that of the page's heading).
using i18n::builtInText;

namespace {

enum class Font { Regular, Underlined, Heading };

Label& styled(Label& label, Font font) {
    label.underline = font != Font::Regular;
    label.bold = font == Font::Heading;
    return label;
}

} // namespace

HelpWindow::HelpWindow(i18n::Catalog& catalog, core::MessageBoxes& messages, core::Reporter& reporter)
    : Window("Form2", "Aide de Skarpo", 6390, 5280),
      TS1(make<controls::TabStrip>(
          "TS1", Twips{120, 120, 6135, 4455},
          std::vector<std::string>{builtInText("C137"), builtInText("C145"), builtInText("C148")})),
      Picture3(make<PictureBox>("Picture3", Twips{240, 600, 5895, 3855})),
      Picture2(make<PictureBox>("Picture2", Twips{240, 600, 5895, 3855})),
      Picture1(make<PictureBox>("Picture1", Twips{240, 600, 5895, 3855})),
      Label1(make<Label>("Label1", Twips{120, 120, 5655, 495}, builtInText("C136"), &Picture1)),
      Label2(styled(make<Label>("Label2", Twips{120, 600, 3975, 255}, builtInText("C137"), &Picture1),
                    Font::Heading)),
      Label3(make<Label>("Label3", Twips{120, 960, 5655, 495}, builtInText("C138"), &Picture1)),
      Label4(make<Label>("Label4", Twips{120, 1560, 5655, 495}, builtInText("C139"), &Picture1)),
      Label5(make<Label>("Label5", Twips{120, 2160, 5655, 375}, builtInText("C140"), &Picture1)),
      Label6(make<Label>("Label6", Twips{120, 2760, 5655, 615}, builtInText("C141"), &Picture1)),
      Label7(styled(make<Label>("Label7", Twips{120, 0, 3855, 255}, builtInText("C145"), &Picture2),
                    Font::Heading)),
      Label8(styled(make<Label>("Label8", Twips{120, 240, 3855, 255}, builtInText("C106"), &Picture2),
                    Font::Underlined)),
      Label9(make<Label>("Label9", Twips{120, 600, 5655, 615}, builtInText("C143"), &Picture2)),
      Label10(make<Label>("Label10", Twips{120, 1200, 5655, 615}, builtInText("C144"), &Picture2)),
      Label11(styled(make<Label>("Label11", Twips{120, 1800, 3015, 255}, builtInText("C109"), &Picture2),
                     Font::Underlined)),
      Label12(make<Label>("Label12", Twips{120, 2160, 5655, 855}, builtInText("C146"), &Picture2)),
      Label13(make<Label>("Label13", Twips{120, 3000, 5535, 495}, builtInText("C147"), &Picture2)),
      // The images of the main window's save, reset and hide buttons, beside the labels that explain them.
      Picture4(make<PictureBox>("Picture4", Twips{120, 240, 480, 480}, &Picture3, "save")),
      Label14(make<Label>("Label14", Twips{720, 240, 5055, 495}, builtInText("C149"), &Picture3)),
      Picture5(make<PictureBox>("Picture5", Twips{120, 1440, 480, 480}, &Picture3, "reset")),
      Label15(make<Label>("Label15", Twips{720, 1440, 5055, 615}, builtInText("C150"), &Picture3)),
      Picture6(make<PictureBox>("Picture6", Twips{120, 2640, 480, 480}, &Picture3, "hide")),
      Label16(make<Label>("Label16", Twips{720, 2640, 5055, 735}, builtInText("C151"), &Picture3)),
      Command1(make<CommandButton>("Command1", Twips{2280, 4680, 1815, 495}, builtInText("C152"))),
      m_catalog(catalog), m_messages(messages), m_reporter(reporter) {
    showInTaskbar = false;
    minimiseButton = false;
    centred = true;
    TS1.onClick = [this] { TS1_Click(); };
    Command1.onClick = [this] { Command1_Click(); };
    onActivate = [this] { Form_Activate(); };
}

void HelpWindow::Form_Activate() {
    langues();
}

void HelpWindow::TS1_Click() {
    for (int tab = 1; tab <= 3; ++tab) {
        if (TS1.isSelected(tab)) {
            Picture1.setVisible(tab == 1);
            Picture2.setVisible(tab == 2);
            Picture3.setVisible(tab == 3);
            return;
        }
    }
}

void HelpWindow::Command1_Click() {
    close();
}

std::vector<i18n::Catalog::Target> HelpWindow::targets() {
    using i18n::code;
    auto caption = [](Label& label) { return [&label](const std::string& t) { label.setCaption(t); }; };
    auto labelAndTab = [this](Label& label, int tab) {
        return [this, &label, tab](const std::string& t) {
            label.setCaption(t);
            TS1.setCaption(tab, t);
        };
    };
    return {
        // Tab 2 follows C106 with Label8, not C145 with the page's heading.
        {code("C106"), labelAndTab(Label8, 2)},
        {code("C109"), caption(Label11)},
        {code("C136"), caption(Label1)},
        {code("C137"), labelAndTab(Label2, 1)},
        {code("C138"), caption(Label3)},
        {code("C139"), caption(Label4)},
        {code("C140"), caption(Label5)},
        {code("C141"), caption(Label6)},
        {code("C143"), caption(Label9)},
        {code("C144"), caption(Label10)},
        {code("C145"), caption(Label7)},
        {code("C146"), caption(Label12)},
        {code("C147"), caption(Label13)},
        {code("C148"), [this](const std::string& t) { TS1.setCaption(3, t); }},
        {code("C149"), caption(Label14)},
        {code("C150"), caption(Label15)},
        {code("C151"), caption(Label16)},
        {code("C152"), [this](const std::string& t) { Command1.setCaption(t); }},
    };
}

void HelpWindow::langues() {
    i18n::applyWindowTexts(m_catalog, targets(), m_messages, m_reporter, *this);
}

} // namespace skarpo::core::windows
