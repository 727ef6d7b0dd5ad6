/*
 * Builds one top-level widget for a window model and keeps it in step with the model. The
 * constructor sizes a fixed client area from the model's twips and sets the frame flags. Each
 * control's binder then makes its widget through bind and parentOf, and the steps it deferred run
 * once all controls are bound. The view then subscribes to the model and becomes its host. Every
 * subscription taken is recorded so that the destructor can drop it before the widget goes.
 */
#include "qt/window_view.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace skarpo::qt {

using core::controls::Control;
using core::controls::MenuItem;
using core::controls::Twips;
using core::controls::Window;

WindowView::WindowView(Window& model, const ViewContext& context)
    : m_model(model), m_context(context),
      m_widget(new ViewWidget(model, context.activation, context.reporter)) {
    m_widget->setWindowIcon(binders::iconFor(model.icon));
    m_widget->setFont(context.font);
    auto* layout = new QVBoxLayout(m_widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menus = std::make_unique<MenuBuilder>(model, m_widget, context.reporter);
    m_client = new QWidget(m_widget);
    m_client->setFixedSize(context.scale.toPixels(model.clientWidth()),
                           context.scale.toPixels(model.clientHeight()));
    layout->addWidget(m_client);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (model.minimiseButton)
        flags |= Qt::WindowMinimizeButtonHint;
    // Without a taskbar entry the window type bit is cleared and the Tool type is set in its
    // place.
    if (!model.showInTaskbar)
        flags = (flags & ~Qt::Window) | Qt::Tool;
    m_widget->setWindowFlags(flags);

    // Binders call back into bind, and steps that need every widget to exist wait in
    // m_afterBinding; these run once, after the loop, and are then discarded.
    for (Control* control : model.controls())
        binderFor(control->kind())(*control, *this);
    for (const auto& step : m_afterBinding)
        step();
    m_afterBinding.clear();

    m_subscriptions.emplace_back(&model.changes(), model.changes().subscribe([this] { syncWindow(); }));
    model.setHost(this);
    syncWindow();
}

WindowView::~WindowView() {
    // Unsubscribing comes first so that no change during teardown reaches a half-destroyed view;
    // the host is detached and the menus are dropped before the widget, and its child widgets, are
    // deleted.
    for (auto& [notifier, id] : m_subscriptions)
        notifier->unsubscribe(id);
    m_model.setHost(nullptr);
    m_menus.reset();
    delete m_widget;
}

QWidget* WindowView::widgetFor(const Control& control) const {
    const auto it = m_widgets.find(&control);
    return it == m_widgets.end() ? nullptr : it->second;
}

QWidget* WindowView::parentOf(const Control& control) const {
    // A control inside a container goes on the container's widget only if that widget is already
    // bound; otherwise, and for top-level controls, it goes on the client area.
    QWidget* parent = control.container() ? widgetFor(*control.container()) : nullptr;
    return parent ? parent : m_client;
}

std::function<void()> WindowView::bind(Control& control, QWidget* widget, std::function<void()> refresh) {
    const Twips p = control.place();
    const ViewScale& scale = m_context.scale;
    widget->setGeometry(scale.toPixels(p.left), scale.toPixels(p.top), scale.toPixels(p.width),
                        scale.toPixels(p.height));
    widget->setObjectName(QString::fromStdString(control.name()));
    m_widgets[&control] = widget;
    // The closure holds the control by reference, so the control must outlive this subscription;
    // blocking the widget's signals keeps model values put on it from echoing back as user
    // actions.
    auto update = [&control, widget, refresh] {
        const QSignalBlocker blocker(widget);
        widget->setEnabled(control.enabled());
        widget->setVisible(control.visible());
        refresh();
    };
    m_subscriptions.emplace_back(&control.changes(), control.changes().subscribe(update));
    update();
    return update;
}

void WindowView::startTimers() {
    for (QTimer* timer : m_timers)
        timer->start();
}

void WindowView::syncWindow() {
    if (!m_widget)
        return;
    m_widget->setWindowTitle(QString::fromStdString(m_model.caption()));
    // Closing hides the widget rather than deleting it, and stops the window's timers.
    if (m_model.closed()) {
        for (QTimer* timer : m_timers)
            timer->stop();
        m_widget->hide();
        return;
    }
    if (!m_model.visible()) {
        if (m_widget->isVisible())
            m_widget->hide();
        return;
    }
    // The model's state is put on the widget when it changes: the user's minimising and restoring reach the
    // model first, and where the window system cannot tell the state (Wayland) the widget's may be wrong.
    const bool minimised = m_model.state() == Window::State::Minimised;
    if (!m_widget->isVisible()) {
        if (m_model.centred && !m_centred)
            centre();
        if (minimised)
            m_widget->showMinimized();
        else if (m_widget->isMinimized())
            m_widget->showNormal();
        else
            m_widget->show();
    } else if (minimised != m_minimised) {
        if (minimised)
            m_widget->showMinimized();
        else
            m_widget->showNormal();
    }
    m_minimised = minimised;
}

void WindowView::centre() {
    // This is set first, so centring is tried only once per view, even when no screen is found.
    m_centred = true;
    // The screen the user is working on is the one that holds the pointer. Where the window system places
    // windows itself (Wayland), the place asked for here is not used.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = m_widget->screen() ? m_widget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    m_widget->setScreen(screen);
    m_widget->adjustSize();
    QRect place(QPoint(), m_widget->size());
    place.moveCenter(screen->availableGeometry().center());
    m_widget->move(place.topLeft());
}

void WindowView::bringToFront() {
    if (!m_widget)
        return;
    // This marks the coming activation as the program's own, so that the tracker can tell it from
    // one the user made.
    if (!m_widget->isActiveWindow())
        m_widget->expectActivation();
    m_widget->raise();
    m_widget->activateWindow();
}

void WindowView::popupMenu(MenuItem& menu) {
    m_menus->popup(menu);
}

void WindowView::repaint() {
    if (m_widget)
        m_widget->repaint();
}

} // namespace skarpo::qt
