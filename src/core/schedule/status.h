#pragma once

#include "core/base/clock.h"
#include "core/base/internet.h"
#include "core/connection/connection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace skarpo::core::i18n {
class Catalog;
}
namespace skarpo::core::shell {
class MainWindow;
}

namespace skarpo::core::schedule {

// The clock tick, the connection status (`etat`) and the window's current Connection object.
class Status {
  public:
    Status(shell::MainWindow& form, i18n::Catalog& catalog, core::Clock& clock, core::Internet& internet);

    // Timer2: the wall clock into status panel 4 and the clock holder DT2.
    void Timer2_Timer();
    // Sets panel 4 and DT2 from one reading of the clock, and keeps that reading.
    void showTime(const core::WallTime& now);
    // The reading DT2 holds: the supervision decides on it, so that what it does and what Label3 shows agree.
    // None before the time was first shown.
    const std::optional<core::WallTime>& shownTime() const { return m_shownTime; }
    // A new Connection object, and panel 2 shows its state.
    void etat();

    // Connected of the window's current Connection object: a fresh query. Fails before the first etat.
    std::int16_t connected();
    connection::Connection* current() { return m_connection.get(); }

  private:
    shell::MainWindow& m_form;
    i18n::Catalog& m_catalog;
    core::Clock& m_clock;
    core::Internet& m_internet;
    std::unique_ptr<connection::Connection> m_connection;
    std::optional<core::WallTime> m_shownTime;
};

} // namespace skarpo::core::schedule
