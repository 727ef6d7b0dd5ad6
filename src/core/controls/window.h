#pragma once

#include "core/controls/control.h"
#include "core/controls/menu_item.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skarpo::core::controls {

// What only the window system can do for a window model; the Qt view provides it. A window without a host
// (headless tests) does nothing on these requests.
class WindowHost {
  public:
    virtual ~WindowHost() = default;
    // Raises and activates the window.
    virtual void bringToFront() = 0;
    // Opens a pop-up menu at the mouse cursor and returns once it is closed. The window may have closed
    // meanwhile, and the host may be gone: the caller does not touch the host afterwards.
    virtual void popupMenu(MenuItem& menu) = 0;
    virtual void repaint() = 0;
};

// The model of a top-level window: its caption and look, its controls in creation order, its menus, and the
// events the window system reports (load, activation, resize, unload).
class Window {
  public:
    enum class State { Normal, Minimised };

    Window(std::string name, std::string caption, int clientWidthTwips, int clientHeightTwips);
    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::string& name() const { return m_name; }
    const std::string& caption() const { return m_caption; }
    void setCaption(const std::string& caption);
    int clientWidth() const { return m_clientWidth; }
    int clientHeight() const { return m_clientHeight; }

    // Look, fixed at design.
    bool showInTaskbar = true;
    bool minimiseButton = false;
    // Placed at the centre of the screen when it opens.
    bool centred = false;
    std::string icon = "skarpo";

    bool visible() const { return m_visible; }
    // Shows the window as it was before it was minimised or hidden.
    void show();
    void hide();
    // Shows the window minimised: it waits in the task bar.
    void showMinimised();
    State state() const { return m_state; }
    // The window system reports a new state (the user minimised or restored the window).
    void setState(State state);
    bool closed() const { return m_closed; }
    // Unloads the window: raises onUnload once, then the view goes away.
    void close();

    void bringToFront();
    void popupMenu(MenuItem& menu);
    void repaint();
    void setHost(WindowHost* host) { m_host = host; }

    const std::vector<Control*>& controls() const { return m_controls; }
    Control* control(const std::string& name) const;
    // The menu bar: its entries are the top menus. Menus listed as pop-up only are never shown in the bar.
    MenuItem& menuBar() { return m_menuBar; }
    bool isPopupOnly(const MenuItem& menu) const;

    ChangeNotifier& changes() { return m_changes; }

    // Becomes the program's active window: opened, or reached from another window of the program.
    std::function<void()> onActivate;
    std::function<void()> onResize;
    std::function<void()> onUnload;

    // Creates a control owned by this window; controls are kept in creation order.
    template <typename T, typename... Args> T& make(Args&&... args) {
        auto control = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *control;
        m_controls.push_back(&ref);
        m_owned.push_back(std::move(control));
        return ref;
    }

  protected:
    void markPopupOnly(const MenuItem& menu) { m_popupOnly.push_back(&menu); }

  private:
    std::string m_name;
    std::string m_caption;
    int m_clientWidth;
    int m_clientHeight;
    bool m_visible = false;
    bool m_closed = false;
    State m_state = State::Normal;
    WindowHost* m_host = nullptr;
    std::vector<Control*> m_controls;
    std::vector<std::unique_ptr<Control>> m_owned;
    MenuItem m_menuBar{"menubar", ""};
    std::vector<const MenuItem*> m_popupOnly;
    ChangeNotifier m_changes;
};

} // namespace skarpo::core::controls
