#include "core/schedule/closing_modes.h"

#include "core/base/attempt.h"
#include "core/base/failure.h"
#include "core/i18n/builtin_texts.h"
#include "core/i18n/catalog.h"
#include "core/schedule/status_display.h"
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

ClosingModes::ClosingModes(shell::MainWindow& form, StatusDisplay& status, i18n::Catalog& catalog,
                           core::Reporter& reporter)
    : m_form(form), m_status(status), m_catalog(catalog), m_reporter(reporter) {}

void ClosingModes::fixedTimeChosen() {
    // Stops at its first failing step; what it did before stays.
    attempt(m_reporter, Subsystem::Schedule, "choosing the fixed-time mode", [this] {
        m_form.duration.setEnabled(false);
        m_form.durationLabel.setEnabled(false);
        m_form.durationStopTimeLabel.setVisible(false);
        m_form.durationStopTime.setVisible(false);
        applyCountdownRule(m_form.countdown, m_form.countdownLabel);
        m_form.stopTime.setEnabled(true);
    });
}

void ClosingModes::durationModeChosen() {
    // Stops at its first failing step; what it did before stays.
    attempt(m_reporter, Subsystem::Schedule, "choosing the duration mode", [this] {
        m_form.duration.setEnabled(true);
        m_form.stopTime.setEnabled(false);
        m_form.durationLabel.setEnabled(true);
        m_form.countdown.setVisible(false);
        m_form.countdownLabel.setVisible(false);
        applyCountdownRule(m_form.durationStopTimeLabel, m_form.durationStopTime);
        recomputeDurationStop();
    });
}

void ClosingModes::durationChosen() {
    attempt(m_reporter, Subsystem::Schedule, "choosing the duration", [this] { recomputeDurationStop(); });
}

void ClosingModes::closingOffChanged() {
    // Stops at its first failing step; what it did before stays.
    attempt(m_reporter, Subsystem::Schedule, "switching the closing on or off", [this] {
        if (m_form.closingOff.value() == 1) {
            m_form.statusBar.setPanelText(1, m_catalog.text(i18n::text::ClosingInactive));
        } else {
            m_form.statusBar.setPanelText(1, m_catalog.text(i18n::text::ClosingActive));
            recomputeDurationStop();
        }
        if (m_form.fixedTimeMode.isSet())
            applyCountdownRule(m_form.countdown, m_form.countdownLabel);
        if (m_form.durationMode.isSet())
            applyCountdownRule(m_form.durationStopTimeLabel, m_form.durationStopTime);
    });
}

void ClosingModes::recomputeDurationStop() {
    const shell::MainWindow::DurationChoice* chosen = m_form.chosenDuration();
    if (!chosen)
        throw Failure("no duration chosen");
    m_form.durationStopHolder.setValue(TimeOfDay::fromSeconds(chosen->minutes * 60));
    m_form.durationStopTime.setCaption(
        (m_form.clockHolder.value() + m_form.durationStopHolder.value()).text());
    m_form.durationStopHolder.setValue(read(m_form.durationStopTime.caption()));
}

bool ClosingModes::applyCountdownRule(controls::Label& first, controls::Label& second) {
    if (m_status.online() && m_form.closingOff.value() == 0) {
        first.setVisible(true);
        second.setVisible(true);
        return true;
    }
    if (!m_status.online() || m_form.closingOff.value() == 1) {
        first.setVisible(false);
        second.setVisible(false);
    }
    return false;
}

} // namespace skarpo::core::schedule
