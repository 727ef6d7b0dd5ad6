/*
 * Sets or clears one option button. Setting it first clears every other set button of its group,
 * each with its own notice, and raises onClick even if it was already set.
 */
#include "core/controls/option_button.h"

namespace skarpo::core::controls {

void OptionButton::setValue(bool set) {
    if (set) {
        for (OptionButton* other : m_group.buttons())
            if (other != this && other->m_value) {
                other->m_value = false;
                other->changed();
            }
    }
    if (m_value != set) {
        m_value = set;
        changed();
    }
    if (set)
        raise(onClick);
}

} // namespace skarpo::core::controls
