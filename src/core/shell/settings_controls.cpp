/*
 * Copies the settings both ways between a Settings value and the main window's controls.
 * applySettings writes each field into its control. readSettings builds a fresh Settings from the
 * controls and throws when the duration list has no entry chosen. The duration is carried as an
 * index into the durations table.
 */
#include "core/shell/settings_controls.h"

#include "core/base/failure.h"
#include "core/settings/durations.h"
#include "core/shell/main_window.h"

#include <iterator>
#include <string>

namespace skarpo::core::shell {

using settings::ClosingMode;

void applySettings(MainWindow& window, const settings::Settings& settings) {
    window.startAtLogin.setValue(settings.startAtLogin ? 1 : 0);
    window.hideAtStart.setValue(settings.hideAtStart ? 1 : 0);
    window.closingOff.setValue(settings.closingOff ? 1 : 0);
    window.warnBeforeStop.setValue(settings.warnBeforeStop ? 1 : 0);
    window.warningLead.setText(std::to_string(settings.warningLead));
    switch (settings.mode) {
    case ClosingMode::FixedTime:
        window.fixedTimeMode.setValue(true);
        break;
    case ClosingMode::Duration:
        window.durationMode.setValue(true);
        break;
    // With no mode, both options are cleared, so neither one is set.
    case ClosingMode::None:
        window.fixedTimeMode.setValue(false);
        window.durationMode.setValue(false);
        break;
    }
    // Minutes that match no table entry leave the list's current choice unchanged.
    if (const settings::Duration* duration = settings::durationOf(settings.durationMinutes))
        window.duration.setListIndex(static_cast<int>(duration - std::begin(settings::Durations)));
    window.stopTime.setValue(settings.stopTime);
}

settings::Settings readSettings(const MainWindow& window) {
    settings::Settings settings;
    // Only a value of 1 reads as true; any other value gives false.
    settings.startAtLogin = window.startAtLogin.value() == 1;
    settings.hideAtStart = window.hideAtStart.value() == 1;
    settings.closingOff = window.closingOff.value() == 1;
    settings.warnBeforeStop = window.warnBeforeStop.value() == 1;
    settings.warningLead = settings::readWholeNumber(window.warningLead.text());
    settings.mode = window.fixedTimeMode.isSet()  ? ClosingMode::FixedTime
                    : window.durationMode.isSet() ? ClosingMode::Duration
                                                  : ClosingMode::None;
    const MainWindow::DurationChoice* chosen = window.chosenDuration();
    // The throw happens before any field is returned, so a caller never gets half-read settings.
    if (!chosen)
        throw Failure("no duration chosen");
    settings.durationMinutes = chosen->minutes;
    settings.stopTime = window.stopTime.value();
    return settings;
}

} // namespace skarpo::core::shell
