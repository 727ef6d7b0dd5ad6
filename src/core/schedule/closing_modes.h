#pragma once

#include "core/base/reporter.h"
#include "core/base/time_of_day.h"
#include "core/schedule/closing_plan.h"

namespace skarpo::core::i18n {
class Catalog;
}
namespace skarpo::core::shell {
class MainWindow;
}

namespace skarpo::core::schedule {

class StatusDisplay;

// The two closing modes as the window sets them: the fixed-time mode counts down to stopTime, the duration
// mode stops at the clock's time when the duration was counted from plus the chosen duration. Also the
// inactive switch, which decides whether the closing may act.
class ClosingModes {
  public:
    ClosingModes(shell::MainWindow& form, StatusDisplay& status, i18n::Catalog& catalog,
                 core::Reporter& reporter);

    void fixedTimeChosen();
    void durationModeChosen();
    void durationChosen();
    void closingOffChanged();

    // Counts the chosen duration from the time the clock shows: the duration mode's stop and
    // durationStopTime.
    void recomputeDurationStop();

    // The plan the window's controls hold now, with the duration mode's stop last counted.
    ClosingPlan plan() const;
    // Shows or hides the rows of both modes as rowsShown says.
    void showRows(const ClosingPlan& plan, bool online);

  private:
    shell::MainWindow& m_form;
    StatusDisplay& m_status;
    i18n::Catalog& m_catalog;
    core::Reporter& m_reporter;
    TimeOfDay m_durationStop;
};

} // namespace skarpo::core::schedule
