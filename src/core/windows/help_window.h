#pragma once

#include "core/base/message_boxes.h"
#include "core/base/reporter.h"
#include "core/controls/controls.h"
#include "core/controls/window.h"
#include "core/i18n/catalog.h"
#include "core/i18n/window_texts.h"

#include <vector>

namespace skarpo::core::windows {

// The help window: the settings and the main window's picture buttons explained on three pages under a tab
// strip. Its texts follow the main window's catalog each time it becomes the program's active window. A new
// one is made for every opening, so each opening starts from the design state.
class HelpWindow : public controls::Window {
  public:
    HelpWindow(const i18n::Catalog& catalog, core::MessageBoxes& messages, core::Reporter& reporter);

    controls::TabStrip& tabs;
    // Created bottom first: the page made last lies on top.
    controls::PictureBox& buttonsPage;
    controls::PictureBox& closingPage;
    controls::PictureBox& generalPage;
    controls::Label& introduction;
    controls::Label& generalHeading;
    controls::Label& startAtLoginHelp;
    controls::Label& hideAtStartHelp;
    controls::Label& closingOffHelp;
    controls::Label& warnBeforeStopHelp;
    controls::Label& closingHeading;
    controls::Label& fixedTimeHeading;
    controls::Label& fixedTimeHelp;
    controls::Label& fixedTimeHowTo;
    controls::Label& durationHeading;
    controls::Label& durationHelp;
    controls::Label& durationHowTo;
    controls::PictureBox& saveImage;
    controls::Label& saveHelp;
    controls::PictureBox& resetImage;
    controls::Label& resetHelp;
    controls::PictureBox& hideImage;
    controls::Label& hideHelp;
    controls::CommandButton& closeButton;

    // The window became the program's active window.
    void activated();
    // The current language's texts into the window, as for the main window. On a failure the texts already
    // written stay, a message says so and the window closes.
    void applyTexts();
    // Shows the page of the selected tab only.
    void showSelectedPage();

    // The codes of this window and where each one's text goes, in the order they are written.
    std::vector<i18n::WindowText> textTargets();

  private:
    const i18n::Catalog& m_catalog;
    core::MessageBoxes& m_messages;
    core::Reporter& m_reporter;
};

} // namespace skarpo::core::windows
