#pragma once

#include "core/controls/control.h"

#include <string>

namespace skarpo::core::controls {

// A timer of a window: while enabled, the platform calls tick() every `interval` milliseconds.
class Timer : public Control {
  public:
    Timer(std::string name, int intervalMs) : Control(std::move(name), {}), m_interval(intervalMs) {}

    Kind kind() const override { return Kind::Timer; }

    int interval() const { return m_interval; }
    void setInterval(int ms) { assign(m_interval, ms); }

    void tick() const { raise(onTick); }
    ClickHandler onTick;

  private:
    int m_interval;
};

} // namespace skarpo::core::controls
