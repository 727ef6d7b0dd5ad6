/*
 * Shows a Frame model as a QGroupBox whose title follows the model's caption on each refresh.
 */
#include "core/controls/frame.h"
#include "qt/binders/binder.h"

#include <QGroupBox>

namespace skarpo::qt::binders {

void frame(core::controls::Control& control, BindContext& context) {
    auto& model = static_cast<core::controls::Frame&>(control);
    auto* w = new QGroupBox(context.parentOf(control));
    context.bind(control, w, [&model, w] { w->setTitle(q(model.caption())); });
}

} // namespace skarpo::qt::binders
