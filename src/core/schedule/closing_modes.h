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

class Status;

// The two closing modes: the fixed-time mode counts down to DT1, the duration mode stops at DT2 plus the
// chosen duration. Also the inactive switch, which decides whether the closing may act.
class ClosingModes {
  public:
    ClosingModes(shell::MainWindow& form, Status& status, i18n::Catalog& catalog, core::Reporter& reporter);

    void Option1_Click();
    void Option2_Click();
    void Combo1_Click();
    void Check4_Click();

    // DT3 and Label7 := DT2 plus the chosen duration, whole days dropped.
    void recomputeDurationStop();
    // Shows the countdown pair while connected and active, hides it while not; one connection query when it
    // shows the pair, two otherwise. Returns whether it showed the pair.
    bool applyCountdownRule(controls::Label& first, controls::Label& second);

  private:
    shell::MainWindow& m_form;
    Status& m_status;
    i18n::Catalog& m_catalog;
    core::Reporter& m_reporter;
};

} // namespace skarpo::core::schedule
