#pragma once

#include "platform/internet.h"
#include "platform/message_box.h"

#include <functional>

namespace skarpo::i18n {
class Catalog;
}
namespace skarpo::schedule {
class ClosingModes;
}

namespace skarpo::shell {

class Form1;

// The five commands of the menu bar and of the icon's pop-up menu.
class Commands {
public:
    Commands(Form1& form, schedule::ClosingModes& modes, i18n::Catalog& catalog, platform::Internet& internet,
             platform::MessageBoxes& messages);

    // Dial, then restart the duration count from now, whatever the dial gave.
    void connectNow();
    // Ask to hang up; the next supervision tick shows the result.
    void disconnectNow();
    // After the user's confirmation: close the main window, then the help window.
    void quit();

    // The help and About windows: modeless, one of each.
    std::function<void()> showHelp;
    std::function<void()> showAbout;
    std::function<void()> closeHelp;

private:
    Form1& m_form;
    schedule::ClosingModes& m_modes;
    i18n::Catalog& m_catalog;
    platform::Internet& m_internet;
    platform::MessageBoxes& m_messages;
};

} // namespace skarpo::shell
