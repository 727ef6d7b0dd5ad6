/*
 * Draws a Line model as a plain widget filled with the model's colour through its palette's Window
 * role.
 */
#include "core/controls/line.h"
#include "qt/binders/binder.h"

#include <QPalette>
#include <QWidget>

namespace skarpo::qt::binders {

void line(core::controls::Control& control, BindContext& context) {
    auto& model = static_cast<core::controls::Line&>(control);
    auto* w = new QWidget(context.parentOf(control));
    w->setAutoFillBackground(true);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colourOf(model.colour()));
    w->setPalette(palette);
    // The refresh is empty: colour and thickness are set once, here.
    context.bind(control, w, [] {});
    // Its pen is in pixels, not twips.
    w->resize(w->width(), model.thickness());
}

} // namespace skarpo::qt::binders
