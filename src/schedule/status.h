#pragma once

#include "connection/connection.h"
#include "platform/clock.h"
#include "platform/internet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace skarpo::i18n {
class Catalog;
}
namespace skarpo::shell {
class Form1;
}

namespace skarpo::schedule {

// The clock tick, the connection status (`etat`) and the window's current Connection object.
class Status {
  public:
    Status(shell::Form1& form, i18n::Catalog& catalog, platform::Clock& clock, platform::Internet& internet);

    // Timer2: the wall clock into status panel 4 and the clock holder DT2.
    void Timer2_Timer();
    // Sets panel 4 and DT2 from one reading of the clock, and keeps that reading.
    void showTime(const platform::WallTime& now);
    // The reading DT2 holds: the supervision decides on it, so that what it does and what Label3 shows agree.
    // None before the time was first shown.
    const std::optional<platform::WallTime>& shownTime() const { return m_shownTime; }
    // A new Connection object, and panel 2 shows its state.
    void etat();

    // Connected of the window's current Connection object: a fresh query. Fails before the first etat.
    std::int16_t connected();
    connection::Connection* current() { return m_connection.get(); }

  private:
    shell::Form1& m_form;
    i18n::Catalog& m_catalog;
    platform::Clock& m_clock;
    platform::Internet& m_internet;
    std::unique_ptr<connection::Connection> m_connection;
    std::optional<platform::WallTime> m_shownTime;
};

} // namespace skarpo::schedule
