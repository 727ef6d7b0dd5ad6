/*
 * Rejects a value that is not a time of day with Failure, then stores it and notifies only on a
 * real change.
 */
#include "core/controls/time_picker.h"

#include "core/base/failure.h"

namespace skarpo::core::controls {

void TimePicker::setValue(TimeOfDay value) {
    if (!value.isTimeOfDay())
        throw Failure("not a time of day");
    if (value == m_value)
        return;
    m_value = value;
    changed();
}

} // namespace skarpo::core::controls
