/*
 * Runs the window's direct commands: dialing then recomputing the duration stop, hanging up, and
 * quitting after an OK/Cancel question, which closes the window and then calls closeHelp if set.
 */
#include "core/shell/commands.h"

#include "core/base/attempt.h"
#include "core/i18n/builtin_texts.h"
#include "core/i18n/catalog.h"
#include "core/schedule/closing_modes.h"
#include "core/shell/main_window.h"

namespace skarpo::core::shell {

Commands::Commands(MainWindow& form, schedule::ClosingModes& modes, i18n::Catalog& catalog,
                   core::Network& network, core::MessageBoxes& messages, core::Reporter& reporter)
    : m_form(form), m_modes(modes), m_catalog(catalog), m_network(network), m_messages(messages),
      m_reporter(reporter) {}

void Commands::connectNow() {
    // Ends at its first failing step, with no message.
    attempt(m_reporter, Subsystem::Shell, "connecting now", [this] {
        // A throw here skips the recompute, so the duration stop is left as it was.
        m_network.dial();
        m_modes.recomputeDurationStop();
    });
}

void Commands::disconnectNow() {
    // Immediate, with no question asked.
    m_network.hangUp();
}

void Commands::quit() {
    // Fetched anew each time, so that they follow the current language.
    if (m_messages.ask(m_catalog.text(i18n::text::QuitQuestion), m_catalog.text(i18n::text::QuitTitle),
                       core::MessageBoxes::Buttons::OkCancel,
                       core::MessageBoxes::Icon::Question) != core::MessageBoxes::Answer::Ok)
        return;
    // Reached only on OK; the help is closed after the window.
    m_form.close();
    if (closeHelp)
        closeHelp();
}

} // namespace skarpo::core::shell
