#include "core/schedule/closing_modes.h"

#include "core/base/attempt.h"
#include "core/base/failure.h"
#include "core/i18n/builtin_texts.h"
#include "core/i18n/catalog.h"
#include "core/schedule/status_display.h"
#include "core/shell/main_window.h"

#include <string>

namespace skarpo::core::schedule {

ClosingModes::ClosingModes(shell::MainWindow& form, StatusDisplay& status, i18n::Catalog& catalog,
                           core::Reporter& reporter)
    : m_form(form), m_status(status), m_catalog(catalog), m_reporter(reporter) {}

void ClosingModes::fixedTimeChosen() {
    // Stops at its first failing step; what it did before stays.
    attempt(m_reporter, Subsystem::Schedule, "choosing the fixed-time mode", [this] {
        m_form.duration.setEnabled(false);
        m_form.durationLabel.setEnabled(false);
        showRows(plan(), m_status.online());
        m_form.stopTime.setEnabled(true);
    });
}

void ClosingModes::durationModeChosen() {
    // Stops at its first failing step; what it did before stays.
    attempt(m_reporter, Subsystem::Schedule, "choosing the duration mode", [this] {
        m_form.duration.setEnabled(true);
        m_form.stopTime.setEnabled(false);
        m_form.durationLabel.setEnabled(true);
        showRows(plan(), m_status.online());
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
            // Active again: the duration counts from now.
            recomputeDurationStop();
        }
        showRows(plan(), m_status.online());
    });
}

void ClosingModes::recomputeDurationStop() {
    const shell::MainWindow::DurationChoice* chosen = m_form.chosenDuration();
    if (!chosen)
        throw Failure("no duration chosen");
    // The time the window shows, so that the stop shown is that time plus the duration.
    const auto& shown = m_status.shownTime();
    m_durationStop = durationStopFrom(shown ? shown->timeOfDay : TimeOfDay(),
                                      TimeOfDay::fromSeconds(chosen->minutes * 60));
    m_form.durationStopTime.setCaption(m_durationStop.text());
}

// The one place that reads the plan off the controls; it goes with them.
ClosingPlan ClosingModes::plan() const {
    ClosingPlan plan;
    plan.mode = m_form.fixedTimeMode.isSet()  ? ClosingPlan::Mode::FixedTime
                : m_form.durationMode.isSet() ? ClosingPlan::Mode::Duration
                                              : ClosingPlan::Mode::None;
    plan.stopTime = m_form.stopTime.value();
    plan.durationStop = m_durationStop;
    if (m_form.warnBeforeStop.value() == 1)
        for (int minutes = 1; minutes <= 10; ++minutes)
            if (m_form.warningLead.text() == std::to_string(minutes))
                plan.warningLead = minutes;
    plan.active = m_form.closingOff.value() == 0;
    return plan;
}

void ClosingModes::showRows(const ClosingPlan& plan, bool online) {
    const std::optional<Rows> rows = rowsShown(plan, online);
    if (!rows)
        return;
    m_form.countdownLabel.setVisible(rows->countdown);
    m_form.countdown.setVisible(rows->countdown);
    m_form.durationStopTimeLabel.setVisible(rows->durationStop);
    m_form.durationStopTime.setVisible(rows->durationStop);
}

} // namespace skarpo::core::schedule
