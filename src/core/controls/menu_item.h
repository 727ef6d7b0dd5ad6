#pragma once

#include "core/controls/control.h"

#include <memory>
#include <string>
#include <vector>

namespace skarpo::core::controls {

// An entry of a menu: a titled menu holding entries, a command, or a separator.
class MenuItem {
  public:
    MenuItem(std::string name, std::string caption, bool separator = false)
        : m_name(std::move(name)), m_caption(std::move(caption)), m_separator(separator) {}
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const std::string& name() const { return m_name; }
    bool isSeparator() const { return m_separator; }

    const std::string& caption() const { return m_caption; }
    void setCaption(const std::string& caption);
    bool checked() const { return m_checked; }
    void setChecked(bool checked);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool visible() const { return m_visible; }
    void setVisible(bool visible);

    // Appends an entry and returns it.
    MenuItem& add(std::string name, std::string caption);
    MenuItem& addSeparator(std::string name);
    // Inserts an entry right after `after`, which must be one of this menu's entries.
    MenuItem& insertAfter(const MenuItem& after, std::string name, std::string caption);
    int count() const { return static_cast<int>(m_items.size()); }
    MenuItem& item(int index) const { return *m_items.at(static_cast<std::size_t>(index)); }
    MenuItem* find(const std::string& name) const;

    void click() const { raise(onClick); }
    ClickHandler onClick;

    // Told when this entry or anything below it changes.
    ChangeNotifier& changes() { return root().m_changes; }

  private:
    MenuItem& root() { return m_parent ? m_parent->root() : *this; }
    void changed() { root().m_changes.notify(); }

    std::string m_name;
    std::string m_caption;
    bool m_separator;
    bool m_checked = false;
    bool m_enabled = true;
    bool m_visible = true;
    MenuItem* m_parent = nullptr;
    std::vector<std::unique_ptr<MenuItem>> m_items;
    ChangeNotifier m_changes;
};

} // namespace skarpo::core::controls
