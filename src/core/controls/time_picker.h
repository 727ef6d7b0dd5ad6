#pragma once

#include "core/base/time_of_day.h"
#include "core/controls/control.h"

#include <string>

namespace skarpo::core::controls {

// A time picker holding a time of day (24-hour clock, to the second).
class TimePicker : public Control {
  public:
    TimePicker(std::string name, Twips place, Control* container = nullptr)
        : Control(std::move(name), place, container) {}

    Kind kind() const override { return Kind::TimePicker; }

    TimeOfDay value() const { return m_value; }
    // Only a time of day (00:00:00 to 23:59:59) is accepted; anything else fails.
    void setValue(TimeOfDay value);

  private:
    TimeOfDay m_value;
};

} // namespace skarpo::core::controls
