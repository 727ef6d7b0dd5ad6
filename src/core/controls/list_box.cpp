/*
 * Keeps a list box's entries and single selection; select notifies views and clicks even when the
 * index is unchanged.
 */
#include "core/controls/list_box.h"

#include "core/base/failure.h"

namespace skarpo::core::controls {

void ListBox::addItem(const std::string& entry) {
    m_entries.push_back(entry);
    changed();
}

void ListBox::clear() {
    m_entries.clear();
    // Clearing drops the selection to -1 without a click.
    m_index = -1;
    changed();
}

void ListBox::select(int index) {
    if (index < 0 || index >= listCount())
        throw Failure("invalid list index");
    m_index = index;
    changed();
    raise(onClick);
}

} // namespace skarpo::core::controls
