#include "qt/menu_builder.h"

#include "qt/guarded.h"

#include <QCursor>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

namespace skarpo::qt {

using core::controls::MenuItem;
using core::controls::Window;

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

MenuBuilder::MenuBuilder(Window& model, QWidget* window, core::Reporter& reporter)
    : m_model(model), m_menuBar(new QMenuBar(window)), m_window(window), m_reporter(reporter) {
    window->layout()->setMenuBar(m_menuBar);
    m_subscription = model.menuBar().changes().subscribe([this] {
        // Menus change while one of their entries is being handled: rebuild once that is over.
        if (!m_syncQueued) {
            m_syncQueued = true;
            QMetaObject::invokeMethod(
                this, [this] { syncMenuBar(); }, Qt::QueuedConnection);
        }
    });
    syncMenuBar();
    m_menuBar->setVisible(model.menuBar().count() > 0);
}

MenuBuilder::~MenuBuilder() {
    m_model.menuBar().changes().unsubscribe(m_subscription);
}

QMenu* MenuBuilder::buildMenu(MenuItem& menu, QWidget* parent) {
    auto* qmenu = new QMenu(q(menu.caption()), parent);
    for (int i = 0; i < menu.count(); ++i) {
        MenuItem& item = menu.item(i);
        if (!item.visible())
            continue;
        if (item.isSeparator()) {
            qmenu->addSeparator();
        } else if (item.count() > 0) {
            qmenu->addMenu(buildMenu(item, qmenu));
        } else {
            QAction* action = qmenu->addAction(q(item.caption()));
            action->setObjectName(q(item.name()));
            action->setEnabled(item.enabled());
            action->setCheckable(item.checked());
            action->setChecked(item.checked());
            MenuItem* target = &item;
            // Run after the menu has closed, so that the handler may change the menus freely.
            connect(action, &QAction::triggered, this, [this, target] {
                QMetaObject::invokeMethod(
                    this,
                    [this, target] { guarded(m_reporter, target->name(), [target] { target->click(); }); },
                    Qt::QueuedConnection);
            });
        }
    }
    return qmenu;
}

void MenuBuilder::syncMenuBar() {
    m_syncQueued = false;
    if (!m_menuBar)
        return;
    for (QAction* old : m_menuBar->actions()) {
        m_menuBar->removeAction(old);
        if (QMenu* menu = old->menu())
            menu->deleteLater();
    }
    MenuItem& bar = m_model.menuBar();
    for (int i = 0; i < bar.count(); ++i) {
        MenuItem& top = bar.item(i);
        if (m_model.isPopupOnly(top) || !top.visible())
            continue;
        QMenu* menu = buildMenu(top, m_menuBar);
        menu->setObjectName(q(top.name()));
        m_menuBar->addMenu(menu);
    }
}

void MenuBuilder::popup(MenuItem& menu) {
    const QPointer<QMenu> popup = buildMenu(menu, m_window);
    popup->setObjectName(q(menu.name()));
    popup->exec(QCursor::pos());
    // The window system may close the window while the menu is open (a window manager's close, the end of the
    // session): the view then goes, this builder and the menu with it, and the menu's loop ends. Nothing of
    // theirs may be touched after that.
    if (popup)
        popup->deleteLater();
}

} // namespace skarpo::qt
