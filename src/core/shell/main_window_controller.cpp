/*
 * Owns the main window and its subsystems, connects each control's event to the subsystem that
 * handles it, and fills the start-up steps that runStartup runs in a fixed order. All of the
 * start-up runs under one attempt: a throw skips the remaining steps and triggers the
 * language-menu recovery instead. Saving and resetting each ask the user first, and a failure is
 * shown with the place that the Failure names. showLanguageMenu mirrors the captions and the tick
 * from Languages into the menu array.
 */
#include "core/shell/main_window_controller.h"

#include "core/base/attempt.h"
#include "core/base/failure.h"
#include "core/i18n/builtin_texts.h"
#include "core/i18n/failure_notice.h"
#include "core/i18n/window_texts.h"
#include "core/shell/settings_controls.h"

#include <algorithm>
#include <iterator>

namespace skarpo::core::shell {

// Subsystems are built from the services parameter, not from m_services. m_services is declared
// last, so it is constructed only after every other member. Each handler below captures this;
// copying is deleted and no move is declared, so that pointer stays valid.
MainWindowController::MainWindowController(Services services)
    : status(form, catalog, services.clock, services.network),
      modes(form, status, catalog, services.reporter),
      supervision(form, status, modes, catalog, services.network, services.messages, services.reporter),
      store(services.settings, services.autostart, services.reporter), trayIcon(form, services.tray),
      commands(form, modes, catalog, services.network, services.messages, services.reporter),
      languages(catalog, services.files, services.messages, services.reporter, services.programFolder),
      m_services(std::move(services)) {
    form.fixedTimeMode.onClick = [this] { modes.fixedTimeChosen(); };
    form.durationMode.onClick = [this] { modes.durationModeChosen(); };
    form.duration.onClick = [this] { modes.durationChosen(); };
    form.closingOff.onClick = [this] { modes.closingOffChanged(); };
    form.clockTimer.onTick = [this] { status.clockTick(); };
    form.supervisionTimer.onTick = [this] { supervision.tick(); };
    form.saveButton.onClick = [this] { saveSettings(); };
    form.resetButton.onClick = [this] { resetSettings(); };
    // The click handlers above are already in place when this step runs, so applySettings raises
    // them as a user's change would. The stored language name is handed over before the language
    // steps run, which lets the menu tick it.
    steps.loadSettings = [this] {
        const settings::SettingsStore::Loaded loaded = store.loadAtStart();
        applySettings(form, loaded.settings);
        languages.setStoredName(loaded.language);
    };
    // This runs after the texts are applied, so the warning comes in the chosen language.
    steps.tellSeedingFailure = [this] {
        if (const auto where = store.takeSeedingFailure())
            i18n::tellFailure(catalog, m_services.messages, i18n::text::SettingsUnreadable, *where,
                              core::MessageBoxes::Icon::Warning);
    };
    languages.remember = [this](const std::string& name) { store.rememberLanguage(name); };
    languages.onMenuChanged = [this] { showLanguageMenu(); };
    languages.showTexts = [this] { return applyWindowTexts(); };
    // The entry index is the language's place in languages.menu(), because showLanguageMenu loads
    // entry i for caption i.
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

    // Each chained assignment gives the menu-bar item and the tray item the same handler.
    form.connectNow.onClick = form.trayConnectNow.onClick = [this] { commands.connectNow(); };
    form.disconnectNow.onClick = form.trayDisconnectNow.onClick = [this] { commands.disconnectNow(); };
    form.quitProgram.onClick = form.trayQuit.onClick = [this] { commands.quit(); };
    // Program fills showHelp and showAbout after this constructor has run. Until then they are
    // empty, and calling an empty std::function throws.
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
        // A failure is logged under Connection rather than thrown back into the network's caller.
        core::attempt(m_services.reporter, core::Subsystem::Connection, "showing the connection state",
                      [this] { status.showConnectionState(); });
    };
    // The window is meant to be seen once loaded, unless start-up hides it.
    form.show();
}

MainWindowController::~MainWindowController() {
    // The network is held by reference from outside the controller. Clearing the handler stops it
    // from calling into a destroyed controller.
    m_services.network.onChanged = nullptr;
}

void MainWindowController::runStartup() {
    // The early return for a closed window leaves completed true and m_startupCompleted false, so
    // recovery does not run.
    const bool completed = attempt(m_services.reporter, Subsystem::Shell, "starting up", [this] {
        status.showTime(m_services.clock.now());
        // These are design defaults. loadSettings, which runs below, overwrites the stop time with
        // the stored value.
        form.stopTime.setValue(TimeOfDay());
        form.countdown.setCaption("00:00:00");
        form.durationStopTimeLabel.setVisible(false);
        form.durationStopTime.setVisible(false);
        status.showConnectionState();
        form.duration.setEnabled(false);
        form.durationLabel.setEnabled(false);
        // In French until the language's texts are applied; one hour chosen.
        const auto& durations = MainWindow::DurationChoices;
        // Items are added in table order so that a list index equals a table index, which both
        // chosenDuration and applySettings rely on.
        for (const auto& d : durations)
            form.duration.addItem(i18n::builtInText(d.code));
        const auto hour = std::find_if(std::begin(durations), std::end(durations),
                                       [](const MainWindow::DurationChoice& d) { return d.minutes == 60; });
        // The list index is the distance from the table's start. For example, an hour at the
        // table's third place gives index 2.
        form.duration.setListIndex(static_cast<int>(hour - std::begin(durations)));
        // The warning lead offers 1 to 10 minutes, with 1 as the default until the stored lead
        // replaces it.
        for (int minutes = 1; minutes <= 10; ++minutes)
            form.warningLead.addItem(std::to_string(minutes));
        form.warningLead.setText("1");
        run(steps.loadSettings);
        // The stop is recomputed only after loading, so it comes from the stored duration rather
        // than the one-hour default.
        if (form.durationMode.isSet())
            modes.recomputeDurationStop();
        // The order matters: the menu needs the names read first, and the texts are applied last
        // so they come from the chosen language.
        run(steps.readLanguageNames);
        run(steps.buildLanguageMenu);
        run(steps.loadChosenLanguage);
        run(steps.applyWindowTexts);
        // A language file that broke the texts closed the window: nothing more to start.
        if (form.closed())
            return;
        form.repaint();
        // The icon is added before hideWindow, which hides into the notification area only when an
        // icon is there.
        run(steps.showTrayIcon);
        if (form.hideAtStart.value() == 1)
            run(steps.hideWindow);
        form.bringToFront();
        m_startupCompleted = true;
        run(steps.tellSeedingFailure);
    });
    // completed is false only when a step threw. If tellSeedingFailure throws, start-up still
    // counts as completed and recovery runs as well.
    if (!completed)
        run(steps.languageMenuRecovery);
}

namespace {

// The place a failure names, if it names one.
std::string whereOf(const std::exception& failure) {
    // Exceptions other than Failure name no place and give an empty string.
    const auto* named = dynamic_cast<const Failure*>(&failure);
    return named ? named->where() : std::string();
}

} // namespace

bool MainWindowController::confirm(std::string_view textCode, std::string_view titleCode) {
    // Only OK counts as a yes; Cancel gives false.
    return m_services.messages.ask(catalog.text(textCode), catalog.text(titleCode),
                                   core::MessageBoxes::Buttons::OkCancel,
                                   core::MessageBoxes::Icon::Question) == core::MessageBoxes::Answer::Ok;
}

void MainWindowController::tellFailure(std::string_view textCode, const std::exception& failure) {
    i18n::tellFailure(catalog, m_services.messages, textCode, whereOf(failure),
                      core::MessageBoxes::Icon::Stop);
}

void MainWindowController::saveSettings() {
    core::attempt(
        m_services.reporter, core::Subsystem::Settings, "saving the settings",
        [&] {
            // readSettings runs only after the user agrees. If it throws, for example because no
            // duration is chosen, nothing is saved and SaveFailed is shown.
            if (confirm(i18n::text::SaveQuestion, i18n::text::SaveTitle))
                store.save(readSettings(form), m_services.programFile);
        },
        [&](const std::exception& failure) { tellFailure(i18n::text::SaveFailed, failure); });
}

void MainWindowController::resetSettings() {
    // A reset that failed does not show the defaults: the controls keep what the user sees as theirs.
    core::attempt(
        m_services.reporter, core::Subsystem::Settings, "resetting the settings",
        [&] {
            // Cancel leaves both the stored settings and the controls as they are.
            if (confirm(i18n::text::ResetQuestion, i18n::text::ResetTitle))
                applySettings(form, store.reset());
        },
        [&](const std::exception& failure) { tellFailure(i18n::text::ResetFailed, failure); });
}

bool MainWindowController::applyWindowTexts() {
    // textTargets is rebuilt on each call, so panel 1 follows closingOff as it stands at that
    // moment.
    return i18n::applyWindowTexts(catalog, form.textTargets(), m_services.messages, m_services.reporter,
                                  form);
}

// Entries are only ever added, never removed. The second loop goes over every entry, so extra ones
// get unticked. For example, with two captions and ticked() at 1, entry 0 is unticked and entry 1
// is ticked.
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
