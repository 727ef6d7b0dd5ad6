#pragma once

#include "i18n/catalog.h"
#include "i18n/languages.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/internet.h"
#include "platform/message_box.h"
#include "platform/registry.h"
#include "platform/reporter.h"
#include "platform/tray.h"
#include "schedule/closing_modes.h"
#include "schedule/status.h"
#include "schedule/supervision.h"
#include "settings/settings_store.h"
#include "shell/commands.h"
#include "shell/form1.h"
#include "shell/tray_icon.h"

#include <functional>
#include <string>

namespace skarpo::shell {

// Everything outside the program that the main window talks to.
struct Services {
    platform::Clock& clock;
    platform::Internet& internet;
    platform::Registry& registry;
    platform::MessageBoxes& messages;
    platform::Tray& tray;
    // Read-only files: the language file.
    const platform::FileSystem& files;
    // The folder the program runs from.
    std::string programFolder;
    // The log, for failures that handlers catch.
    platform::Reporter& reporter;
};

// The main window: its model, the subsystems that give it behaviour, and the start-up sequence.
class MainWindow {
public:
    explicit MainWindow(Services services);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The start-up sequence, run once when the window loads. A failing step skips the rest and runs the
    // language-menu recovery instead; there is no message, the reason goes to the log. When the window texts
    // cannot be applied, the window closes and start-up ends there.
    void Form_Load();

    // The steps of start-up that other subsystems provide. Each may throw skarpo::Failure.
    struct StartupSteps {
        std::function<void()> parametre;           // load the stored settings into the controls
        std::function<void()> seed;                // create the missing stored values with their defaults
        std::function<void()> lecture;             // read the language names, load the first language
        std::function<void()> buildLanguageMenu;   // one menu entry per language, tick the stored one
        std::function<void()> selectChosenLanguage;
        std::function<void()> langues;             // the current language's texts into the window
        std::function<void()> addTrayIcon;
        std::function<void()> hideWindow;
        std::function<void()> languageMenuRecovery;
        // Last: tells the user, in the chosen language, about settings that could not be completed.
        std::function<void()> tellSeedingFailure;
    };
    StartupSteps steps;

    // Whether start-up ran to its last step.
    bool startupCompleted() const { return m_startupCompleted; }

    // The executable path kept in Label9: the folder, "/" unless it ends with one, then "skarpo".
    static std::string executablePath(const std::string& folder);

    Form1 form;
    i18n::Catalog catalog;
    schedule::Status status;
    schedule::ClosingModes modes;
    schedule::Supervision supervision;
    settings::SettingsStore store;
    TrayIcon trayIcon;
    Commands commands;
    i18n::Languages languages;

  private:
    void run(const std::function<void()>& step) {
        if (step)
            step();
    }

    Services m_services;
    bool m_startupCompleted = false;
};

} // namespace skarpo::shell
