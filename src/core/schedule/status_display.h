#pragma once

#include "core/base/clock.h"
#include "core/base/network.h"
#include "core/connection/connection_monitor.h"

#include <optional>

namespace skarpo::core::i18n {
class Catalog;
}
namespace skarpo::core::shell {
class MainWindow;
}

namespace skarpo::core::schedule {

// The clock tick and the connection status (`showConnectionState`).
class StatusDisplay {
  public:
    StatusDisplay(shell::MainWindow& form, i18n::Catalog& catalog, core::Clock& clock,
                  core::Network& network);

    // Once a second: reads the clock and shows it.
    void clockTick();
    // Shows one reading of the clock in panel 4 and keeps it.
    void showTime(const core::WallTime& now);
    // The reading panel 4 shows: the closing counts and decides on it, so that what it does, the countdown
    // and the duration's stop agree with the time the user reads. None before the time was first shown.
    const std::optional<core::WallTime>& shownTime() const { return m_shownTime; }
    // Panel 2 shows whether the computer is on line; returns what it showed.
    bool showConnectionState();

    // Whether the computer is on line: a fresh read.
    bool online() { return m_monitor.online(); }

  private:
    shell::MainWindow& m_form;
    i18n::Catalog& m_catalog;
    core::Clock& m_clock;
    connection::ConnectionMonitor m_monitor;
    std::optional<core::WallTime> m_shownTime;
};

} // namespace skarpo::core::schedule
