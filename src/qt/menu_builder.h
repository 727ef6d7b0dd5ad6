#pragma once

#include "core/base/reporter.h"
#include "core/controls/window.h"

#include <QObject>
#include <QPointer>

class QMenu;
class QMenuBar;
class QWidget;

namespace skarpo::qt {

// A window view's menus: the menu bar, rebuilt from the model's whenever it changes, and pop-up menus at the
// pointer. An entry's click runs after its menu has closed, so that its handler may change the menus freely;
// a handler that fails stops there, its reason goes to `reporter`.
class MenuBuilder : public QObject {
    Q_OBJECT
  public:
    // Puts the menu bar into `window`'s layout, which must have one.
    MenuBuilder(core::controls::Window& model, QWidget* window, core::Reporter& reporter);
    ~MenuBuilder() override;

    // Opens `menu` at the pointer and returns once it is closed. The window's view, and this builder, may be
    // gone by then: the caller touches neither after this returns.
    void popup(core::controls::MenuItem& menu);

  private:
    QMenu* buildMenu(core::controls::MenuItem& menu, QWidget* parent);
    void syncMenuBar();

    core::controls::Window& m_model;
    QPointer<QMenuBar> m_menuBar;
    QWidget* m_window;
    core::Reporter& m_reporter;
    int m_subscription = 0;
    bool m_syncQueued = false;
};

} // namespace skarpo::qt
