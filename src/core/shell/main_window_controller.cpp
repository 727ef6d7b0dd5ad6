#include "core/shell/main_window_controller.h"

#include "core/base/attempt.h"

namespace skarpo::core::shell {

MainWindowController::MainWindowController(Services services)
    : catalog(form.catalogEntries, form.lookupResult),
      status(form, catalog, services.clock, services.network),
      modes(form, status, catalog, services.reporter),
      supervision(form, status, catalog, services.network, services.messages, services.reporter),
      store(form, services.registry, catalog, services.messages, services.reporter),
      trayIcon(form, services.tray),
      commands(form, modes, catalog, services.network, services.messages, services.reporter),
      languages(form, catalog, services.registry, services.files, services.messages, services.reporter,
                services.programFolder),
      m_services(std::move(services)) {
    form.catalogEntries.onClick = [this] { catalog.entrySelected(); };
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
    form.languageNames.onClick = [this] { languages.loadSelectedLanguage(); };
    form.languageEntries.onClick = [this](int index) { languages.pickLanguage(index); };
    steps.readLanguageNames = [this] { languages.readLanguageNames(); };
    steps.buildLanguageMenu = [this] { languages.buildLanguageMenu(); };
    steps.selectChosenLanguage = [this] { languages.selectChosenLanguage(); };
    steps.applyWindowTexts = [this] { languages.applyMainWindowTexts(); };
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

std::string MainWindowController::executablePathIn(const std::string& folder) {
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + "skarpo";
}

void MainWindowController::runStartup() {
    const bool completed = attempt(m_services.reporter, Subsystem::Shell, "starting up", [this] {
        form.executablePath.setCaption(executablePathIn(m_services.programFolder));
        status.showTime(m_services.clock.now());
        form.stopTime.setValue(TimeOfDay());
        form.countdown.setCaption("00:00:00");
        form.durationStopTimeLabel.setVisible(false);
        form.durationStopTime.setVisible(false);
        status.showConnectionState();
        form.duration.setEnabled(false);
        form.durationLabel.setEnabled(false);
        for (const auto& d : MainWindow::DurationChoices)
            form.duration.addItem(d.entry);
        form.duration.setText("1 heure");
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
        run(steps.selectChosenLanguage);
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

} // namespace skarpo::core::shell
