/*
 * Pairs each coded text of the main window with a getter that reads it back from the control
 * showing it. A test can walk the table and compare each control's text against the entry a
 * language's catalog gives for that code.
 */
#pragma once

#include "core/shell/main_window.h"

#include <functional>
#include <string>
#include <vector>

namespace skarpo::test {

// Where each coded text of the main window can be read back.
struct Shown {
    // The catalog code, such as C100. A code can occur in several rows.
    const char* code;
    // Reads the current text from the window: a caption, a tool tip, a status bar panel's text or
    // a duration list entry.
    std::function<std::string(core::shell::MainWindow&)> text;
};
// C117 to C121 each come twice, once for the window's control and once for its tray counterpart.
// C157 to C164 are the duration list's entries in order, so C157 reads list(0) and C164 reads
// list(7).
inline const std::vector<Shown> MainWindowTexts = {
    {"C100", [](auto& f) { return f.startAtLogin.caption(); }},
    {"C101", [](auto& f) { return f.hideAtStart.caption(); }},
    {"C102", [](auto& f) { return f.closingOff.caption(); }},
    {"C103", [](auto& f) { return f.warnBeforeStop.caption(); }},
    {"C104", [](auto& f) { return f.settingsFrame.caption(); }},
    {"C105", [](auto& f) { return f.warningLeadLabel.caption(); }},
    {"C106", [](auto& f) { return f.fixedTimeMode.caption(); }},
    {"C107", [](auto& f) { return f.stopTimeLabel.caption(); }},
    {"C108", [](auto& f) { return f.countdownLabel.caption(); }},
    {"C109", [](auto& f) { return f.durationMode.caption(); }},
    {"C110", [](auto& f) { return f.durationLabel.caption(); }},
    {"C111", [](auto& f) { return f.durationStopTimeLabel.caption(); }},
    {"C112", [](auto& f) { return f.actionsMenu.caption(); }},
    {"C113", [](auto& f) { return f.languageMenu.caption(); }},
    {"C114", [](auto& f) { return f.aboutMenu.caption(); }},
    {"C115", [](auto& f) { return f.statusBar.panel(1).text; }},
    {"C117", [](auto& f) { return f.connectNow.caption(); }},
    {"C117", [](auto& f) { return f.trayConnectNow.caption(); }},
    {"C118", [](auto& f) { return f.disconnectNow.caption(); }},
    {"C118", [](auto& f) { return f.trayDisconnectNow.caption(); }},
    {"C119", [](auto& f) { return f.quitProgram.caption(); }},
    {"C119", [](auto& f) { return f.trayQuit.caption(); }},
    {"C120", [](auto& f) { return f.showHelp.caption(); }},
    {"C120", [](auto& f) { return f.trayHelp.caption(); }},
    {"C121", [](auto& f) { return f.showAbout.caption(); }},
    {"C121", [](auto& f) { return f.trayAbout.caption(); }},
    {"C122", [](auto& f) { return f.saveButton.toolTip(); }},
    {"C123", [](auto& f) { return f.resetButton.toolTip(); }},
    {"C124", [](auto& f) { return f.hideButton.toolTip(); }},
    {"C126", [](auto& f) { return f.statusBar.panel(2).text; }},
    {"C135", [](auto& f) { return f.trayOpen.caption(); }},
    {"C157", [](auto& f) { return f.duration.list(0); }},
    {"C158", [](auto& f) { return f.duration.list(1); }},
    {"C159", [](auto& f) { return f.duration.list(2); }},
    {"C160", [](auto& f) { return f.duration.list(3); }},
    {"C161", [](auto& f) { return f.duration.list(4); }},
    {"C162", [](auto& f) { return f.duration.list(5); }},
    {"C163", [](auto& f) { return f.duration.list(6); }},
    {"C164", [](auto& f) { return f.duration.list(7); }},
};

} // namespace skarpo::test
