#pragma once

#include "core/controls/control.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <string>

class QTimer;
class QWidget;

namespace skarpo::qt {

struct ViewContext;

// What a binder is given by the window view it makes a widget for.
class BindContext {
  public:
    virtual ~BindContext() = default;

    virtual const ViewContext& view() const = 0;
    // The window's top-level widget, which holds its key shortcuts and timers.
    virtual QWidget* window() const = 0;
    // Where the control's widget goes: its container's widget or the window's client area.
    virtual QWidget* parentOf(const core::controls::Control& control) const = 0;
    virtual QWidget* widgetFor(const core::controls::Control& control) const = 0;
    // Places and names `widget` as `control`, shows the control's state in it now and at each change (with
    // the widget's signals blocked, so that a value the program sets never comes back as the user's), and
    // returns that update, for the handlers of the widget's own signals to show the model's decision.
    virtual std::function<void()> bind(core::controls::Control& control, QWidget* widget,
                                       std::function<void()> refresh) = 0;
    // A step that needs the widgets of the window's other controls: run once they are all made.
    virtual void whenAllBound(std::function<void()> step) = 0;
    // A timer of the window: started with the window's timers, stopped when the window closes.
    virtual void addTimer(QTimer* timer) = 0;
};

// Makes the widget of one kind of control and binds it to the model; `control` is of that kind.
using Binder = void (*)(core::controls::Control& control, BindContext& context);

// The binder of each kind of control.
Binder binderFor(core::controls::Control::Kind kind);

namespace binders {

void checkBox(core::controls::Control& control, BindContext& context);
void comboBox(core::controls::Control& control, BindContext& context);
void commandButton(core::controls::Control& control, BindContext& context);
void frame(core::controls::Control& control, BindContext& context);
void label(core::controls::Control& control, BindContext& context);
void optionButton(core::controls::Control& control, BindContext& context);
void statusBar(core::controls::Control& control, BindContext& context);
void timePicker(core::controls::Control& control, BindContext& context);
void timer(core::controls::Control& control, BindContext& context);

// Helpers the binders share.
inline QString q(const std::string& text) {
    return QString::fromStdString(text);
}
// One of the program's own images.
QIcon iconFor(const std::string& image);

} // namespace binders

} // namespace skarpo::qt
