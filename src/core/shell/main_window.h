#pragma once

#include "core/controls/controls.h"
#include "core/controls/window.h"

namespace skarpo::core::shell {

// The main window's model: every control, list and menu in its design state. It holds no logic; the
// subsystems attach their handlers (see MainWindowController).
class MainWindow : public controls::Window {
  public:
    MainWindow();

    // Contents of the duration list, with the duration each entry stands for.
    struct DurationChoice {
        const char* entry;
        const char* duration;
    };
    static constexpr DurationChoice DurationChoices[] = {
        {"30 minutes", "00:30:00"}, {"45 minutes", "00:45:00"}, {"1 heure", "01:00:00"},
        {"1 heure 30", "01:30:00"}, {"2 heures", "02:00:00"},   {"2 heures 30", "02:30:00"},
        {"3 heures", "03:00:00"},   {"4 heures", "04:00:00"},
    };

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
    controls::ListBox& languageNames;
    controls::ListBox& catalogEntries;
    controls::TextBox& lookupResult;
    controls::Label& settingsKeyName;
    controls::Label& executablePath;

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
