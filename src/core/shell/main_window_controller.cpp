#include "core/shell/main_window_controller.h"

#include "core/base/attempt.h"
#include "core/i18n/builtin_texts.h"
#include "core/i18n/window_texts.h"

#include <algorithm>
#include <iterator>

namespace skarpo::core::shell {

MainWindowController::MainWindowController(Services services)
    : status(form, catalog, services.clock, services.network),
      modes(form, status, catalog, services.reporter),
      supervision(form, status, modes, catalog, services.network, services.messages, services.reporter),
      store(form, services.registry, catalog, services.messages, services.reporter),
      trayIcon(form, services.tray),
      commands(form, modes, catalog, services.network, services.messages, services.reporter),
      languages(catalog, services.registry, services.files, services.messages, services.reporter,
                services.programFolder),
      m_services(std::move(services)) {
    form.fixedTimeMode.onClick = [this] { modes.fixedTimeChosen(); };
    form.durationMode.onClick = [this] { modes.durationModeChosen(); };
    form.duration.onClick = [this] { modes.durationChosen(); };
    form.closingOff.onClick = [this] { modes.closingOffChanged(); };
    form.clockTimer.onTick = [this] { status.clockTick(); };
    form.supervisionTimer.onTick = [this] { supervision.tick(); };
    form.saveButton.onClick = [this] { store.save(); };
    form.resetButton.onClick = [this] { store.reset(); };
    steps.loadSettings = [this] { store.load(); };
    steps.seedSettings = [this] { store.seed(); };
    steps.tellSeedingFailure = [this] { store.tellSeedingFailure(); };
    languages.onMenuChanged = [this] { showLanguageMenu(); };
    languages.showTexts = [this] { return applyWindowTexts(); };
    form.languageEntries.onClick = [this](int index) {
        languages.pickLanguage(static_cast<std::size_t>(index));
    };
    steps.readLanguageNames = [this] { languages.readLanguageNames(); };
    steps.buildLanguageMenu = [this] { languages.buildLanguageMenu(); };
    steps.loadChosenLanguage = [this] { languages.loadChosenLanguage(); };
    steps.applyWindowTexts = [this] { applyWindowTexts(); };
    steps.languageMenuRecovery = [this] { languages.languageMenuRecovery(); };
    steps.showTrayIcon = [this] { trayIcon.add(); };
    steps.hideWindow = [this] { trayIcon.hideAtStart(); };

    form.connectNow.onClick = form.trayConnectNow.onClick = [this] { commands.connectNow(); };
    form.disconnectNow.onClick = form.trayDisconnectNow.onClick = [this] { commands.disconnectNow(); };
    form.quitProgram.onClick = form.trayQuit.onClick = [this] { commands.quit(); };
    form.showHelp.onClick = form.trayHelp.onClick = [this] {
        if (commands.showHelp)
            commands.showHelp();
    };
    form.showAbout.onClick = form.trayAbout.onClick = [this] {
        if (commands.showAbout)
            commands.showAbout();
    };
    form.trayOpen.onClick = [this] { trayIcon.showWindow(); };
    form.hideButton.onClick = [this] { trayIcon.hideWindow(); };
    form.onResize = [this] { trayIcon.windowResized(); };
    form.onUnload = [this] { trayIcon.remove(); };
    // A change of the connection shows in panel 2 at once, not at the next supervision tick.
    m_services.network.onChanged = [this] {
        core::attempt(m_services.reporter, core::Subsystem::Connection, "showing the connection state",
                      [this] { status.showConnectionState(); });
    };
    // The window is meant to be seen once loaded, unless start-up hides it.
    form.show();
}

MainWindowController::~MainWindowController() {
    m_services.network.onChanged = nullptr;
}

void MainWindowController::runStartup() {
    const bool completed = attempt(m_services.reporter, Subsystem::Shell, "starting up", [this] {
        form.executablePath.setCaption(m_services.programFile);
        status.showTime(m_services.clock.now());
        form.stopTime.setValue(TimeOfDay());
        form.countdown.setCaption("00:00:00");
        form.durationStopTimeLabel.setVisible(false);
        form.durationStopTime.setVisible(false);
        status.showConnectionState();
        form.duration.setEnabled(false);
        form.durationLabel.setEnabled(false);
        // In French until the language's texts are applied; one hour chosen.
        const auto& durations = MainWindow::DurationChoices;
        for (const auto& d : durations)
            form.duration.addItem(i18n::builtInText(d.code));
        const auto hour = std::find_if(std::begin(durations), std::end(durations),
                                       [](const MainWindow::DurationChoice& d) { return d.minutes == 60; });
        form.duration.setListIndex(static_cast<int>(hour - std::begin(durations)));
        for (int minutes = 1; minutes <= 10; ++minutes)
            form.warningLead.addItem(std::to_string(minutes));
        form.warningLead.setText("1");
        run(steps.loadSettings);
        if (form.durationMode.isSet())
            modes.recomputeDurationStop();
        run(steps.seedSettings);
        run(steps.loadSettings);
        run(steps.readLanguageNames);
        run(steps.buildLanguageMenu);
        run(steps.loadChosenLanguage);
        run(steps.applyWindowTexts);
        // A language file that broke the texts closed the window: nothing more to start.
        if (form.closed())
            return;
        form.repaint();
        run(steps.showTrayIcon);
        if (form.hideAtStart.value() == 1)
            run(steps.hideWindow);
        form.bringToFront();
        m_startupCompleted = true;
        run(steps.tellSeedingFailure);
    });
    if (!completed)
        run(steps.languageMenuRecovery);
}

bool MainWindowController::applyWindowTexts() {
    return i18n::applyWindowTexts(catalog, form.textTargets(), m_services.messages, m_services.reporter,
                                  form);
}

void MainWindowController::showLanguageMenu() {
    const std::vector<std::string>& captions = languages.menu();
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const int entry = static_cast<int>(i);
        if (!form.languageEntries.exists(entry))
            form.languageEntries.load(entry, captions[i]);
        form.languageEntries[entry].setCaption(captions[i]);
    }
    for (int entry = 0; entry < form.languageEntries.count(); ++entry)
        form.languageEntries[entry].setChecked(languages.ticked() == static_cast<std::size_t>(entry));
}

} // namespace skarpo::core::shell
