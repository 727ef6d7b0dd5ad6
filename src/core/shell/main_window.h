#pragma once

#include "core/controls/controls.h"
#include "core/controls/window.h"
#include "core/i18n/window_texts.h"
#include "core/settings/durations.h"

#include <vector>

namespace skarpo::core::shell {

// The main window's model: every control, list and menu in its design state. It holds no logic; the
// subsystems attach their handlers (see MainWindowController).
class MainWindow : public controls::Window {
  public:
    MainWindow();

    // The duration list's entries, in order.
    using DurationChoice = settings::Duration;
    static constexpr const auto& DurationChoices = settings::Durations;

    // The duration chosen in the duration list, known by its entry's place; none when no entry is chosen.
    const DurationChoice* chosenDuration() const;

    // Where the window shows each coded text, in the order in which they are written.
    std::vector<i18n::WindowText> textTargets();

    controls::Frame& settingsFrame;
    controls::OptionGroup closingModeGroup;
    controls::CheckBox& startAtLogin;
    controls::CheckBox& hideAtStart;
    controls::CheckBox& closingOff;
    controls::CheckBox& warnBeforeStop;
    controls::ComboBox& warningLead;
    controls::Label& warningLeadLabel;
    controls::Frame& modeSeparator;
    controls::OptionButton& fixedTimeMode;
    controls::Label& stopTimeLabel;
    controls::TimePicker& stopTime;
    controls::Label& countdownLabel;
    controls::Label& countdown;
    controls::OptionButton& durationMode;
    controls::Label& durationLabel;
    controls::ComboBox& duration;
    controls::Label& durationStopTimeLabel;
    controls::Label& durationStopTime;
    controls::CommandButton& saveButton;
    controls::CommandButton& resetButton;
    controls::CommandButton& hideButton;
    controls::StatusBar& statusBar;
    controls::Timer& clockTimer;
    controls::Timer& supervisionTimer;

    controls::MenuItem& actionsMenu;
    controls::MenuItem& connectNow;
    controls::MenuItem& disconnectNow;
    controls::MenuItem& actionsSeparator;
    controls::MenuItem& quitProgram;
    controls::MenuItem& languageMenu;
    controls::MenuArray languageEntries;
    controls::MenuItem& aboutMenu;
    controls::MenuItem& showHelp;
    controls::MenuItem& aboutSeparator;
    controls::MenuItem& showAbout;
    controls::MenuItem& trayMenu;
    controls::MenuItem& trayOpen;
    controls::MenuItem& trayOpenSeparator;
    controls::MenuItem& trayConnectNow;
    controls::MenuItem& trayDisconnectNow;
    controls::MenuItem& trayCommandsSeparator;
    controls::MenuItem& trayHelp;
    controls::MenuItem& trayAbout;
    controls::MenuItem& trayQuitSeparator;
    controls::MenuItem& trayQuit;
};

} // namespace skarpo::core::shell
