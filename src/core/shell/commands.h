#pragma once

#include "core/base/message_boxes.h"
#include "core/base/network.h"
#include "core/base/reporter.h"

#include <functional>

namespace skarpo::core::i18n {
class Catalog;
}
namespace skarpo::core::schedule {
class ClosingModes;
}

namespace skarpo::core::shell {

class MainWindow;

// The five commands of the menu bar and of the icon's pop-up menu.
class Commands {
  public:
    Commands(MainWindow& form, schedule::ClosingModes& modes, i18n::Catalog& catalog, core::Network& network,
             core::MessageBoxes& messages, core::Reporter& reporter);

    // Ask to dial, then restart the duration count from now, whatever the dial gives.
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
    MainWindow& m_form;
    schedule::ClosingModes& m_modes;
    i18n::Catalog& m_catalog;
    core::Network& m_network;
    core::MessageBoxes& m_messages;
    core::Reporter& m_reporter;
};

} // namespace skarpo::core::shell
