#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace skarpo::core::controls {

// Place and size inside the container, in twips (1/1440 inch).
struct Twips {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Listeners told that a model changed; views redraw from the model when told.
class ChangeNotifier {
  public:
    using Listener = std::function<void()>;

    int subscribe(Listener listener) {
        m_listeners.emplace_back(++m_lastId, std::move(listener));
        return m_lastId;
    }
    void unsubscribe(int id) {
        std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
    }
    void notify() const {
        // A listener may unsubscribe while being told: iterate over a copy.
        const auto listeners = m_listeners;
        for (const auto& entry : listeners)
            entry.second();
    }

  private:
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_lastId = 0;
};

// What every control has: a name, a place in its container, enabled and visible states.
class Control {
  public:
    // What kind of control this is, for the views that make a widget of each kind.
    enum class Kind {
        CheckBox,
        ComboBox,
        CommandButton,
        Frame,
        Label,
        OptionButton,
        StatusBar,
        TimePicker,
        Timer,
    };
    static constexpr std::size_t KindCount = static_cast<std::size_t>(Kind::Timer) + 1;

    Control(std::string name, Twips place, Control* container = nullptr)
        : m_name(std::move(name)), m_place(place), m_container(container) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual Kind kind() const = 0;
    const std::string& name() const { return m_name; }
    Twips place() const { return m_place; }
    Control* container() const { return m_container; }

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { assign(m_enabled, enabled); }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { assign(m_visible, visible); }

    ChangeNotifier& changes() { return m_changes; }

  protected:
    template <typename T> void assign(T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        m_changes.notify();
    }
    void changed() const { m_changes.notify(); }

  private:
    std::string m_name;
    Twips m_place;
    Control* m_container;
    bool m_enabled = true;
    bool m_visible = true;
    ChangeNotifier m_changes;
};

// A click handler; empty means the control has none.
using ClickHandler = std::function<void()>;

inline void raise(const ClickHandler& handler) {
    if (handler)
        handler();
}

} // namespace skarpo::core::controls
