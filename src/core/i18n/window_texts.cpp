#include "core/i18n/window_texts.h"

#include "core/base/attempt.h"
#include "core/i18n/builtin_texts.h"
#include "core/shell/main_window.h"

namespace skarpo::core::i18n {

std::vector<Catalog::Target> mainWindowTargets(shell::MainWindow& f) {
    auto caption = [](auto& control) { return [&control](const std::string& t) { control.setCaption(t); }; };
    auto both = [](controls::MenuItem& a, controls::MenuItem& b) {
        return [&a, &b](const std::string& t) {
            a.setCaption(t);
            b.setCaption(t);
        };
    };
    auto tip = [](controls::CommandButton& b) { return [&b](const std::string& t) { b.setToolTip(t); }; };
    return {
        {code("C100"), caption(f.startAtLogin)},
        {code("C101"), caption(f.hideAtStart)},
        {code("C102"), caption(f.closingOff)},
        {code("C103"), caption(f.warnBeforeStop)},
        {code("C104"), caption(f.settingsFrame)},
        {code("C105"), caption(f.warningLeadLabel)},
        {code("C106"), caption(f.fixedTimeMode)},
        {code("C107"), caption(f.stopTimeLabel)},
        {code("C108"), caption(f.countdownLabel)},
        {code("C109"), caption(f.durationMode)},
        {code("C110"), caption(f.durationLabel)},
        {code("C111"), caption(f.durationStopTimeLabel)},
        {code("C112"), caption(f.actionsMenu)},
        {code("C113"), caption(f.languageMenu)},
        {code("C114"), caption(f.aboutMenu)},
        {code("C117"), both(f.connectNow, f.trayConnectNow)},
        {code("C118"), both(f.disconnectNow, f.trayDisconnectNow)},
        {code("C119"), both(f.quitProgram, f.trayQuit)},
        {code("C120"), both(f.showHelp, f.trayHelp)},
        {code("C121"), both(f.trayAbout, f.showAbout)},
        {code("C122"), tip(f.saveButton)},
        {code("C123"), tip(f.resetButton)},
        {code("C124"), tip(f.hideButton)},
        {code("C135"), caption(f.trayOpen)},
        // Panel 1 follows the inactive switch as it stands when each entry is tested.
        {[&f] {
             return std::string(f.closingOff.value() != 0 ? text::ClosingInactive : text::ClosingActive);
         },
         [&f](const std::string& t) { f.statusBar.setPanelText(1, t); }},
    };
}

bool applyWindowTexts(Catalog& catalog, const std::vector<Catalog::Target>& targets,
                      core::MessageBoxes& messages, core::Reporter& reporter, controls::Window& window) {
    if (attempt(reporter, Subsystem::Localisation, "applying the texts of " + window.name(),
                [&] { catalog.applyTexts(targets); }))
        return true;
    // A broken file must not take the program down unannounced.
    messages.tell("Erreur dans le fichier de langages", "Skarpo");
    window.close();
    return false;
}

} // namespace skarpo::core::i18n
