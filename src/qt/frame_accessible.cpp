/*
 * Gives widgets marked through announceAsFrame an accessible interface with the Window role, from
 * a factory installed once. For any other object the factory returns nullptr, so Qt's usual lookup
 * applies.
 */
#include "qt/frame_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace skarpo::qt {

namespace {

constexpr char FrameProperty[] = "skarpoFrame";

QAccessibleInterface* frameAccessible(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->property(FrameProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

void announceAsFrame(QWidget* window) {
    // The static's initializer installs the factory exactly once, on the first call.
    static const bool installed = [] {
        QAccessible::installFactory(&frameAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    window->setProperty(FrameProperty, true);
}

} // namespace skarpo::qt
