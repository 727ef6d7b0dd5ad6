#pragma once

#include "core/base/clock.h"
#include "core/base/file_system.h"
#include "core/base/message_boxes.h"
#include "core/base/network.h"
#include "core/base/reporter.h"
#include "core/base/tray.h"
#include "core/i18n/catalog.h"
#include "core/i18n/languages.h"
#include "core/schedule/closing_modes.h"
#include "core/schedule/status_display.h"
#include "core/schedule/supervision.h"
#include "core/settings/autostart.h"
#include "core/settings/settings_storage.h"
#include "core/settings/settings_store.h"
#include "core/shell/commands.h"
#include "core/shell/main_window.h"
#include "core/shell/tray_icon.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace skarpo::core::shell {

// Everything outside the program that the main window talks to.
struct Services {
    core::Clock& clock;
    core::Network& network;
    // The settings file and the start-at-login entry.
    settings::SettingsStorage& settings;
    settings::Autostart& autostart;
    core::MessageBoxes& messages;
    core::Tray& tray;
    // Read-only files: the language file.
    const core::FileSystem& files;
    // The folder the program runs from: its language file lies there.
    std::string programFolder;
    // The running program's own file, which start at login starts: whatever its name, it is what runs now.
    std::string programFile;
    // The log, for failures that handlers catch.
    core::Reporter& reporter;
};

// The main window: its model, the subsystems that give it behaviour, and the start-up sequence.
class MainWindowController {
  public:
    explicit MainWindowController(Services services);
    ~MainWindowController();
    MainWindowController(const MainWindowController&) = delete;
    MainWindowController& operator=(const MainWindowController&) = delete;

    // The start-up sequence, run once when the window loads. A failing step skips the rest and runs the
    // language-menu recovery instead; there is no message, the reason goes to the log. When the window texts
    // cannot be applied, the window closes and start-up ends there.
    void runStartup();

    // The steps of start-up that other subsystems provide. Each may throw skarpo::core::Failure.
    struct StartupSteps {
        // Load the stored settings into the controls, writing the missing ones with their defaults.
        std::function<void()> loadSettings;
        std::function<void()> readLanguageNames; // read the language names, load the first language
        std::function<void()> buildLanguageMenu; // one menu entry per language, tick the stored one
        std::function<void()> loadChosenLanguage;
        std::function<void()> applyWindowTexts; // the current language's texts into the window
        std::function<void()> showTrayIcon;
        std::function<void()> hideWindow; // "in the notification area", or minimised while there is none
        std::function<void()> languageMenuRecovery;
        // Last: tells the user, in the chosen language, about settings that could not be completed.
        std::function<void()> tellSeedingFailure;
    };
    StartupSteps steps;

    // The current language's texts into the main window. On a failure the message is shown and the window
    // closes; gives false then.
    bool applyWindowTexts();

    // Whether start-up ran to its last step.
    bool startupCompleted() const { return m_startupCompleted; }

    MainWindow form;
    i18n::Catalog catalog;
    schedule::StatusDisplay status;
    schedule::ClosingModes modes;
    schedule::Supervision supervision;
    settings::SettingsStore store;
    TrayIcon trayIcon;
    Commands commands;
    i18n::Languages languages;

  private:
    // The save and reset buttons: each asks first, and tells of a failure with the file's path.
    void saveSettings();
    void resetSettings();
    bool confirm(std::string_view textCode, std::string_view titleCode);
    void tellFailure(std::string_view textCode, const std::exception& failure);
    // The language menu as the languages give it.
    void showLanguageMenu();
    void run(const std::function<void()>& step) {
        if (step)
            step();
    }

    Services m_services;
    bool m_startupCompleted = false;
};

} // namespace skarpo::core::shell
