#include "core/shell/main_window_controller.h"

#include "core/base/attempt.h"

namespace skarpo::core::shell {

MainWindowController::MainWindowController(Services services)
    : catalog(form.List2, form.Text6), status(form, catalog, services.clock, services.network),
      modes(form, status, catalog, services.reporter),
      supervision(form, status, catalog, services.network, services.messages, services.reporter),
      store(form, services.registry, catalog, services.messages, services.reporter),
      trayIcon(form, services.tray),
      commands(form, modes, catalog, services.network, services.messages, services.reporter),
      languages(form, catalog, services.registry, services.files, services.messages, services.reporter,
                services.programFolder),
      m_services(std::move(services)) {
    form.List2.onClick = [this] { catalog.entrySelected(); };
    form.Option1.onClick = [this] { modes.Option1_Click(); };
    form.Option2.onClick = [this] { modes.Option2_Click(); };
    form.Combo1.onClick = [this] { modes.Combo1_Click(); };
    form.Check4.onClick = [this] { modes.Check4_Click(); };
    form.Timer2.onTick = [this] { status.Timer2_Timer(); };
    form.Timer1.onTick = [this] { supervision.Timer1_Timer(); };
    form.Command1.onClick = [this] { store.Command1_Click(); };
    form.Command2.onClick = [this] { store.Command2_Click(); };
    steps.parametre = [this] { store.parametre(); };
    steps.seed = [this] { store.seed(); };
    steps.tellSeedingFailure = [this] { store.tellSeedingFailure(); };
    form.List1.onClick = [this] { languages.valeur(); };
    form.langue.onClick = [this](int index) { languages.langue_Click(index); };
    steps.lecture = [this] { languages.lecture(); };
    steps.buildLanguageMenu = [this] { languages.buildLanguageMenu(); };
    steps.selectChosenLanguage = [this] { languages.selectChosenLanguage(); };
    steps.langues = [this] { languages.langues(); };
    steps.languageMenuRecovery = [this] { languages.languageMenuRecovery(); };
    steps.addTrayIcon = [this] { trayIcon.add(); };
    steps.hideWindow = [this] { form.hide(); };

    form.connect.onClick = form.conec.onClick = [this] { commands.connectNow(); };
    form.deconnect.onClick = form.deconec.onClick = [this] { commands.disconnectNow(); };
    form.quitter.onClick = form.quit.onClick = [this] { commands.quit(); };
    form.aide.onClick = form.help.onClick = [this] {
        if (commands.showHelp)
            commands.showHelp();
    };
    form.ap1.onClick = form.ap.onClick = [this] {
        if (commands.showAbout)
            commands.showAbout();
    };
    form.ouvrir.onClick = [this] { trayIcon.ouvrir_Click(); };
    form.Command3.onClick = [this] { trayIcon.Command3_Click(); };
    form.onResize = [this] { trayIcon.Form_Resize(); };
    form.onUnload = [this] { trayIcon.remove(); };
    // A change of the connection shows in panel 2 at once, not at the next supervision tick.
    m_services.network.onChanged = [this] {
        core::attempt(m_services.reporter, core::Subsystem::Connection, "showing the connection state",
                      [this] { status.etat(); });
    };
    // The window is meant to be seen once loaded, unless start-up hides it.
    form.show();
}

MainWindowController::~MainWindowController() {
    m_services.network.onChanged = nullptr;
}

std::string MainWindowController::executablePath(const std::string& folder) {
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + "skarpo";
}

void MainWindowController::Form_Load() {
    const bool completed = attempt(m_services.reporter, Subsystem::Shell, "starting up", [this] {
        form.Label9.setCaption(executablePath(m_services.programFolder));
        status.showTime(m_services.clock.now());
        form.DT1.setValue(TimeOfDay());
        form.Label3.setCaption("00:00:00");
        form.Label6.setVisible(false);
        form.Label7.setVisible(false);
        status.etat();
        form.Combo1.setEnabled(false);
        form.Label1.setEnabled(false);
        for (const auto& d : MainWindow::Durations)
            form.Combo1.addItem(d.entry);
        form.Combo1.setText("1 heure");
        for (int minutes = 1; minutes <= 10; ++minutes)
            form.Combo2.addItem(std::to_string(minutes));
        form.Combo2.setText("1");
        run(steps.parametre);
        if (form.Option2.isSet())
            modes.recomputeDurationStop();
        run(steps.seed);
        run(steps.parametre);
        run(steps.lecture);
        run(steps.buildLanguageMenu);
        run(steps.selectChosenLanguage);
        run(steps.langues);
        // A language file that broke the texts closed the window: nothing more to start.
        if (form.closed())
            return;
        form.repaint();
        run(steps.addTrayIcon);
        if (form.Check2.value() == 1)
            run(steps.hideWindow);
        form.bringToFront();
        m_startupCompleted = true;
        run(steps.tellSeedingFailure);
    });
    if (!completed)
        run(steps.languageMenuRecovery);
}

} // namespace skarpo::core::shell
