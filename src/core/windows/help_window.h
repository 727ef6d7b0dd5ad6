#pragma once

#include "core/base/message_boxes.h"
#include "core/base/reporter.h"
#include "core/controls/controls.h"
#include "core/controls/window.h"
#include "core/i18n/catalog.h"

#include <vector>

namespace skarpo::core::windows {

// The help window: the settings and the main window's picture buttons explained on three pages under a tab
// strip. Its texts follow the main window's catalog each time it becomes the program's active window. A new
// one is made for every opening, so each opening starts from the design state.
class HelpWindow : public controls::Window {
  public:
    HelpWindow(i18n::Catalog& catalog, core::MessageBoxes& messages, core::Reporter& reporter);

    controls::TabStrip& TS1;
    // Created bottom first: the page made last lies on top.
    controls::PictureBox& Picture3;
    controls::PictureBox& Picture2;
    controls::PictureBox& Picture1;
    controls::Label& Label1;
    controls::Label& Label2;
    controls::Label& Label3;
    controls::Label& Label4;
    controls::Label& Label5;
    controls::Label& Label6;
    controls::Label& Label7;
    controls::Label& Label8;
    controls::Label& Label9;
    controls::Label& Label10;
    controls::Label& Label11;
    controls::Label& Label12;
    controls::Label& Label13;
    controls::PictureBox& Picture4;
    controls::Label& Label14;
    controls::PictureBox& Picture5;
    controls::Label& Label15;
    controls::PictureBox& Picture6;
    controls::Label& Label16;
    controls::CommandButton& Command1;

    // The window became the program's active window.
    void Form_Activate();
    // The current language's texts into the window, in one scan of the catalog, as for the main window. On a
    // failure the texts already written stay, a message says so and the window closes.
    void langues();
    // Shows the page of the selected tab only.
    void TS1_Click();
    void Command1_Click();

    // The codes of this window and where each one's text goes, in the order they are tested.
    std::vector<i18n::Catalog::Target> targets();

  private:
    i18n::Catalog& m_catalog;
    core::MessageBoxes& m_messages;
    core::Reporter& m_reporter;
};

} // namespace skarpo::core::windows
