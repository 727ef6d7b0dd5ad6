#pragma once

#include "core/base/reporter.h"
#include "core/controls/controls.h"

namespace skarpo::core::i18n {
class Catalog;
}
namespace skarpo::core::shell {
class MainWindow;
}

namespace skarpo::core::schedule {

class StatusDisplay;

// The two closing modes: the fixed-time mode counts down to stopTime, the duration mode stops at clockHolder
// plus the chosen duration. Also the inactive switch, which decides whether the closing may act.
class ClosingModes {
  public:
    ClosingModes(shell::MainWindow& form, StatusDisplay& status, i18n::Catalog& catalog,
                 core::Reporter& reporter);

    void fixedTimeChosen();
    void durationModeChosen();
    void durationChosen();
    void closingOffChanged();

    // durationStopHolder and durationStopTime := clockHolder plus the chosen duration, whole days dropped.
    void recomputeDurationStop();
    // Shows the countdown pair while connected and active, hides it while not; one connection query when it
    // shows the pair, two otherwise. Returns whether it showed the pair.
    bool applyCountdownRule(controls::Label& first, controls::Label& second);

  private:
    shell::MainWindow& m_form;
    StatusDisplay& m_status;
    i18n::Catalog& m_catalog;
    core::Reporter& m_reporter;
};

} // namespace skarpo::core::schedule
