/*
 * Shows a TextBox model as a QLineEdit whose text is set from the model's text on each refresh
 * given to context.bind.
 */
#include "core/controls/text_box.h"
#include "qt/binders/binder.h"

#include <QLineEdit>

namespace skarpo::qt::binders {

void textBox(core::controls::Control& control, BindContext& context) {
    auto& model = static_cast<core::controls::TextBox&>(control);
    auto* w = new QLineEdit(context.parentOf(control));
    context.bind(control, w, [&model, w] { w->setText(q(model.text())); });
}

} // namespace skarpo::qt::binders
