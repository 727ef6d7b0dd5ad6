#include "core/controls/check_box.h"
#include "qt/binders/binder.h"
#include "qt/guarded.h"
#include "qt/view_context.h"

#include <QCheckBox>

namespace skarpo::qt::binders {

void checkBox(core::controls::Control& control, BindContext& context) {
    auto& model = static_cast<core::controls::CheckBox&>(control);
    core::Reporter& reporter = context.view().reporter;
    auto* w = new QCheckBox(context.parentOf(control));
    const auto update = context.bind(control, w, [&model, w] {
        w->setText(q(model.caption()));
        w->setTristate(model.value() == 2);
        w->setCheckState(model.value() == 0   ? Qt::Unchecked
                         : model.value() == 1 ? Qt::Checked
                                              : Qt::PartiallyChecked);
    });
    // Every user change of the state (click, Space, the accessibility Toggle action) is one click; the model
    // decides the value, and the box shows it.
    QObject::connect(w, &QCheckBox::stateChanged, w, [&model, &reporter, update] {
        guarded(reporter, model.name(), [&model] { model.userClick(); });
        update();
    });
}

} // namespace skarpo::qt::binders
