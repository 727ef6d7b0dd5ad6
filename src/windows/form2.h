#pragma once

#include "i18n/catalog.h"
#include "platform/controls/simple_controls.h"
#include "platform/controls/structure_controls.h"
#include "platform/controls/window.h"
#include "platform/message_box.h"

#include <vector>

namespace skarpo::windows {

// The help window: the settings and the main window's picture buttons explained on three pages under a tab
// strip. Its texts follow the main window's catalog each time it becomes the program's active window. A new
// one is made for every opening, so each opening starts from the design state.
class Form2 : public platform::Window {
  public:
    Form2(i18n::Catalog& catalog, platform::MessageBoxes& messages);

    platform::TabStrip& TS1;
    // Created bottom first: the page made last lies on top.
    platform::PictureBox& Picture3;
    platform::PictureBox& Picture2;
    platform::PictureBox& Picture1;
    platform::Label& Label1;
    platform::Label& Label2;
    platform::Label& Label3;
    platform::Label& Label4;
    platform::Label& Label5;
    platform::Label& Label6;
    platform::Label& Label7;
    platform::Label& Label8;
    platform::Label& Label9;
    platform::Label& Label10;
    platform::Label& Label11;
    platform::Label& Label12;
    platform::Label& Label13;
    platform::PictureBox& Picture4;
    platform::Label& Label14;
    platform::PictureBox& Picture5;
    platform::Label& Label15;
    platform::PictureBox& Picture6;
    platform::Label& Label16;
    platform::CommandButton& Command1;

    // The window became the program's active window.
    void Form_Activate();
    // The current language's texts into the window, in one scan of the catalog. On a failure the texts
    // already written stay, a message says so and the window closes.
    void langues();
    // Shows the page of the selected tab only.
    void TS1_Click();
    void Command1_Click();

    // The codes of this window and where each one's text goes, in the order they are tested.
    std::vector<i18n::Catalog::Target> targets();

  private:
    i18n::Catalog& m_catalog;
    platform::MessageBoxes& m_messages;
};

} // namespace skarpo::windows
