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
        {code("C100"), caption(f.Check1)},
        {code("C101"), caption(f.Check2)},
        {code("C102"), caption(f.Check4)},
        {code("C103"), caption(f.Check3)},
        {code("C104"), caption(f.Frame1)},
        {code("C105"), caption(f.Label5)},
        {code("C106"), caption(f.Option1)},
        {code("C107"), caption(f.Label2)},
        {code("C108"), caption(f.Label4)},
        {code("C109"), caption(f.Option2)},
        {code("C110"), caption(f.Label1)},
        {code("C111"), caption(f.Label6)},
        {code("C112"), caption(f.action)},
        {code("C113"), caption(f.language)},
        {code("C114"), caption(f.apropos)},
        {code("C117"), both(f.connect, f.conec)},
        {code("C118"), both(f.deconnect, f.deconec)},
        {code("C119"), both(f.quitter, f.quit)},
        {code("C120"), both(f.aide, f.help)},
        {code("C121"), both(f.ap, f.ap1)},
        {code("C122"), tip(f.Command1)},
        {code("C123"), tip(f.Command2)},
        {code("C124"), tip(f.Command3)},
        {code("C135"), caption(f.ouvrir)},
        // Panel 1 follows the inactive switch as it stands when each entry is tested.
        {[&f] { return std::string(f.Check4.value() != 0 ? text::ClosingInactive : text::ClosingActive); },
         [&f](const std::string& t) { f.StatusBar1.setPanelText(1, t); }},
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
