#pragma once

#include "platform/controls/control.h"

#include <memory>
#include <string>
#include <vector>

namespace skarpo::platform {

// A status bar docked at the bottom of its window; panels are numbered from 1.
class StatusBar : public Control {
public:
    enum class PanelStyle { Text, Date };
    struct Panel {
        std::string text;
        int widthTwips = 0;
        PanelStyle style = PanelStyle::Text;
    };

    StatusBar(std::string name, Twips place) : Control(std::move(name), place) {}

    void addPanel(Panel panel);
    int panelCount() const { return static_cast<int>(m_panels.size()); }
    const Panel& panel(int number) const;
    void setPanelText(int number, const std::string& text);

private:
    std::vector<Panel> m_panels;
};

// A timer of a window: while enabled, the platform calls tick() every `interval` milliseconds.
class Timer : public Control {
public:
    Timer(std::string name, int intervalMs) : Control(std::move(name), {}), m_interval(intervalMs) {}

    int interval() const { return m_interval; }
    void setInterval(int ms) { assign(m_interval, ms); }

    void tick() const { raise(onTick); }
    ClickHandler onTick;

private:
    int m_interval;
};

// A tab strip; tabs are numbered from 1. The user's choice of a tab raises the click handler.
class TabStrip : public Control {
public:
    TabStrip(std::string name, Twips place, std::vector<std::string> captions, Control* container = nullptr);

    int tabCount() const { return static_cast<int>(m_captions.size()); }
    const std::string& caption(int tab) const;
    void setCaption(int tab, const std::string& caption);
    int selected() const { return m_selected; }
    bool isSelected(int tab) const { return tab == m_selected; }
    void select(int tab);

    ClickHandler onClick;

private:
    std::vector<std::string> m_captions;
    int m_selected = 1;
};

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

// An indexed array of menu entries that grows at run time; entry i is shown below entry i - 1.
class MenuArray {
public:
    MenuArray(MenuItem& menu, std::string name) : m_menu(menu), m_name(std::move(name)) {}

    int count() const { return static_cast<int>(m_entries.size()); }
    bool exists(int index) const { return index >= 0 && index < count(); }
    MenuItem& operator[](int index) const { return *m_entries.at(static_cast<std::size_t>(index)); }
    // Creates entry `index`, which must be the next one; the click handler is given its index.
    MenuItem& load(int index, const std::string& caption);

    std::function<void(int)> onClick;

private:
    MenuItem& m_menu;
    std::string m_name;
    std::vector<MenuItem*> m_entries;
};

} // namespace skarpo::platform
