#include "core/shell/commands.h"

#include "core/base/failure.h"
#include "core/i18n/catalog.h"
#include "core/schedule/closing_modes.h"
#include "core/shell/main_window.h"

namespace skarpo::core::shell {

Commands::Commands(MainWindow& form, schedule::ClosingModes& modes, i18n::Catalog& catalog,
                   core::Network& network, core::MessageBoxes& messages)
    : m_form(form), m_modes(modes), m_catalog(catalog), m_network(network), m_messages(messages) {}

void Commands::connectNow() {
    try {
        m_network.dial();
        m_modes.recomputeDurationStop();
    } catch (const Failure&) {
        // Ends silently at its first failing step.
    }
}

void Commands::disconnectNow() {
    m_network.hangUp();
}

void Commands::quit() {
    // Fetched anew each time, so that they follow the current language.
    const auto [question, title] =
        m_catalog.LookupText("C131", "Voulez vous vraiment quitter ?", "C132", "Quitter Skarpo");
    if (m_messages.show(question, title, core::MbQuestion | core::MbOkCancel) != core::MessageAnswer::Ok)
        return;
    m_form.close();
    if (closeHelp)
        closeHelp();
}

} // namespace skarpo::core::shell
