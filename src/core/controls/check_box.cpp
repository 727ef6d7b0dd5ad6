/*
 * Rejects an out-of-range value before touching state, then notifies views before the click
 * handler runs.
 */
#include "core/controls/check_box.h"

#include "core/base/failure.h"

namespace skarpo::core::controls {

void CheckBox::setValue(int value) {
    if (value < 0 || value > 2)
        throw Failure("invalid check box value");
    if (value == m_value)
        return;
    m_value = value;
    changed();
    raise(onClick);
}

} // namespace skarpo::core::controls
