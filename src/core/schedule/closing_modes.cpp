#include "core/schedule/closing_modes.h"

#include "core/base/attempt.h"
#include "core/base/failure.h"
#include "core/i18n/builtin_texts.h"
#include "core/i18n/catalog.h"
#include "core/schedule/status.h"
#include "core/shell/main_window.h"

#include <cstring>

namespace skarpo::core::schedule {

namespace {

TimeOfDay read(const std::string& text) {
    const auto time = TimeOfDay::parse(text);
    if (!time)
        throw Failure("not a time: " + text);
    return *time;
}

} // namespace

ClosingModes::ClosingModes(shell::MainWindow& form, Status& status, i18n::Catalog& catalog,
                           core::Reporter& reporter)
    : m_form(form), m_status(status), m_catalog(catalog), m_reporter(reporter) {}

void ClosingModes::Option1_Click() {
    // Stops at its first failing step; what it did before stays.
    attempt(m_reporter, Subsystem::Schedule, "choosing the fixed-time mode", [this] {
        m_form.Combo1.setEnabled(false);
        m_form.Label1.setEnabled(false);
        m_form.Label6.setVisible(false);
        m_form.Label7.setVisible(false);
        applyCountdownRule(m_form.Label3, m_form.Label4);
        m_form.DT1.setEnabled(true);
    });
}

void ClosingModes::Option2_Click() {
    // Stops at its first failing step; what it did before stays.
    attempt(m_reporter, Subsystem::Schedule, "choosing the duration mode", [this] {
        m_form.Combo1.setEnabled(true);
        m_form.DT1.setEnabled(false);
        m_form.Label1.setEnabled(true);
        m_form.Label3.setVisible(false);
        m_form.Label4.setVisible(false);
        applyCountdownRule(m_form.Label6, m_form.Label7);
        recomputeDurationStop();
    });
}

void ClosingModes::Combo1_Click() {
    attempt(m_reporter, Subsystem::Schedule, "choosing the duration", [this] { recomputeDurationStop(); });
}

void ClosingModes::Check4_Click() {
    // Stops at its first failing step; what it did before stays.
    attempt(m_reporter, Subsystem::Schedule, "switching the closing on or off", [this] {
        auto panel1 = [this](const std::string& text) { m_form.StatusBar1.setPanelText(1, text); };
        if (m_form.Check4.value() == 1) {
            m_catalog.showLookup(i18n::text::ClosingInactive, panel1);
        } else {
            m_catalog.showLookup(i18n::text::ClosingActive, panel1);
            recomputeDurationStop();
        }
        if (m_form.Option1.isSet())
            applyCountdownRule(m_form.Label3, m_form.Label4);
        if (m_form.Option2.isSet())
            applyCountdownRule(m_form.Label6, m_form.Label7);
    });
}

void ClosingModes::recomputeDurationStop() {
    const std::string chosen = m_form.Combo1.text();
    const shell::MainWindow::Duration* match = nullptr;
    for (const auto& d : shell::MainWindow::Durations)
        if (chosen == d.entry)
            match = &d;
    if (!match)
        throw Failure("no duration chosen");
    m_form.DT3.setValue(read(match->duration));
    m_form.Label7.setCaption((m_form.DT2.value() + m_form.DT3.value()).text());
    m_form.DT3.setValue(read(m_form.Label7.caption()));
}

bool ClosingModes::applyCountdownRule(controls::Label& first, controls::Label& second) {
    if (m_status.connected() && m_form.Check4.value() == 0) {
        first.setVisible(true);
        second.setVisible(true);
        return true;
    }
    if (!m_status.connected() || m_form.Check4.value() == 1) {
        first.setVisible(false);
        second.setVisible(false);
    }
    return false;
}

} // namespace skarpo::core::schedule
