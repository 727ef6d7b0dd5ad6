/*
 * Builds the help window: a tab strip over three picture-box pages that share one rectangle, each
 * page holding labels whose design text is the built-in text of a code, plus a close button. A tab
 * click shows only that tab's page by setting the three pages' visibility. Each time the window
 * becomes active, applyTexts rewrites every coded text from the catalog; textTargets maps each
 * code to the controls that show it, and applyWindowTexts receives the window itself for its
 * failure path. The catalog, message boxes and reporter are held by reference.
 */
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

// Regular clears bold and underline, Underlined sets only underline, and Heading sets both.
enum class Font { Regular, Underlined, Heading };

// Touches only bold and underline, leaving colour and size as make<> set them, and returns the
// label so it can bind a reference member in the initialiser list.
Label& styled(Label& label, Font font) {
    label.underline = font != Font::Regular;
    label.bold = font == Font::Heading;
    return label;
}

} // namespace

// The tabs start with the texts of C137, C145 and C148; tab 2 changes to C106's text at the first
// applyTexts, because textTargets writes tab 2 from C106.
HelpWindow::HelpWindow(const i18n::Catalog& catalog, core::MessageBoxes& messages, core::Reporter& reporter)
    : Window("helpWindow", "Aide de Skarpo", 6390, 5280),
      tabs(make<controls::TabStrip>(
          "tabs", Twips{120, 120, 6135, 4455},
          std::vector<std::string>{builtInText("C137"), builtInText("C145"), builtInText("C148")})),
      buttonsPage(make<PictureBox>("buttonsPage", Twips{240, 600, 5895, 3855})),
      closingPage(make<PictureBox>("closingPage", Twips{240, 600, 5895, 3855})),
      generalPage(make<PictureBox>("generalPage", Twips{240, 600, 5895, 3855})),
      introduction(
          make<Label>("introduction", Twips{120, 120, 5655, 495}, builtInText("C136"), &generalPage)),
      generalHeading(
          styled(make<Label>("generalHeading", Twips{120, 600, 3975, 255}, builtInText("C137"), &generalPage),
                 Font::Heading)),
      startAtLoginHelp(
          make<Label>("startAtLoginHelp", Twips{120, 960, 5655, 495}, builtInText("C138"), &generalPage)),
      hideAtStartHelp(
          make<Label>("hideAtStartHelp", Twips{120, 1560, 5655, 495}, builtInText("C139"), &generalPage)),
      closingOffHelp(
          make<Label>("closingOffHelp", Twips{120, 2160, 5655, 375}, builtInText("C140"), &generalPage)),
      warnBeforeStopHelp(
          make<Label>("warnBeforeStopHelp", Twips{120, 2760, 5655, 615}, builtInText("C141"), &generalPage)),
      closingHeading(
          styled(make<Label>("closingHeading", Twips{120, 0, 3855, 255}, builtInText("C145"), &closingPage),
                 Font::Heading)),
      fixedTimeHeading(styled(
          make<Label>("fixedTimeHeading", Twips{120, 240, 3855, 255}, builtInText("C106"), &closingPage),
          Font::Underlined)),
      fixedTimeHelp(
          make<Label>("fixedTimeHelp", Twips{120, 600, 5655, 615}, builtInText("C143"), &closingPage)),
      fixedTimeHowTo(
          make<Label>("fixedTimeHowTo", Twips{120, 1200, 5655, 615}, builtInText("C144"), &closingPage)),
      durationHeading(styled(
          make<Label>("durationHeading", Twips{120, 1800, 3015, 255}, builtInText("C109"), &closingPage),
          Font::Underlined)),
      durationHelp(
          make<Label>("durationHelp", Twips{120, 2160, 5655, 855}, builtInText("C146"), &closingPage)),
      durationHowTo(
          make<Label>("durationHowTo", Twips{120, 3000, 5535, 495}, builtInText("C147"), &closingPage)),
      // The images of the main window's save, reset and hide buttons, beside the labels that explain them.
      saveImage(make<PictureBox>("saveImage", Twips{120, 240, 480, 480}, &buttonsPage, "save")),
      saveHelp(make<Label>("saveHelp", Twips{720, 240, 5055, 495}, builtInText("C149"), &buttonsPage)),
      resetImage(make<PictureBox>("resetImage", Twips{120, 1440, 480, 480}, &buttonsPage, "reset")),
      resetHelp(make<Label>("resetHelp", Twips{720, 1440, 5055, 615}, builtInText("C150"), &buttonsPage)),
      hideImage(make<PictureBox>("hideImage", Twips{120, 2640, 480, 480}, &buttonsPage, "hide")),
      hideHelp(make<Label>("hideHelp", Twips{720, 2640, 5055, 735}, builtInText("C151"), &buttonsPage)),
      closeButton(make<CommandButton>("closeButton", Twips{2280, 4680, 1815, 495}, builtInText("C152"))),
      m_catalog(catalog), m_messages(messages), m_reporter(reporter) {
    // No taskbar button and no minimise box, and the window opens centred.
    showInTaskbar = false;
    minimiseButton = false;
    centred = true;
    tabs.onClick = [this] { showSelectedPage(); };
    closeButton.onClick = [this] { close(); };
    // Runs at every activation, so a language picked in the main window while help is open shows
    // when this window next becomes active.
    onActivate = [this] { activated(); };
}

void HelpWindow::activated() {
    applyTexts();
}

// Tabs are numbered from 1, and the first selected tab found decides; when isSelected is false for
// all three, the pages keep their visibility. With tab 2 selected, the general and buttons pages
// are hidden and the closing page is shown.
void HelpWindow::showSelectedPage() {
    for (int tab = 1; tab <= 3; ++tab) {
        if (tabs.isSelected(tab)) {
            generalPage.setVisible(tab == 1);
            closingPage.setVisible(tab == 2);
            buttonsPage.setVisible(tab == 3);
            return;
        }
    }
}

std::vector<i18n::WindowText> HelpWindow::textTargets() {
    // Returns a writer that holds the label by reference; the labels are members of this window,
    // so the writer is valid while the window lives.
    auto caption = [](Label& label) { return [&label](const std::string& t) { label.setCaption(t); }; };
    // Writes one text to both a label and a tab caption, so the two always show the same words
    // after each write.
    auto labelAndTab = [this](Label& label, int tab) {
        return [this, &label, tab](const std::string& t) {
            label.setCaption(t);
            tabs.setCaption(tab, t);
        };
    };
    // The texts are written in this order. C137 fills generalHeading and tab 1; C148 has no label
    // and fills only tab 3; C152 goes to the close button.
    return {
        // Tab 2 follows C106 with fixedTimeHeading, not C145 with the page's heading.
        {"C106", labelAndTab(fixedTimeHeading, 2)},
        {"C109", caption(durationHeading)},
        {"C136", caption(introduction)},
        {"C137", labelAndTab(generalHeading, 1)},
        {"C138", caption(startAtLoginHelp)},
        {"C139", caption(hideAtStartHelp)},
        {"C140", caption(closingOffHelp)},
        {"C141", caption(warnBeforeStopHelp)},
        {"C143", caption(fixedTimeHelp)},
        {"C144", caption(fixedTimeHowTo)},
        {"C145", caption(closingHeading)},
        {"C146", caption(durationHelp)},
        {"C147", caption(durationHowTo)},
        {"C148", [this](const std::string& t) { tabs.setCaption(3, t); }},
        {"C149", caption(saveHelp)},
        {"C150", caption(resetHelp)},
        {"C151", caption(hideHelp)},
        {"C152", [this](const std::string& t) { closeButton.setCaption(t); }},
    };
}

void HelpWindow::applyTexts() {
    // The window itself is passed so that on a failure the texts already written stay and the
    // window closes; nothing is returned to the caller.
    i18n::applyWindowTexts(m_catalog, textTargets(), m_messages, m_reporter, *this);
}

} // namespace skarpo::core::windows
