#include "core/controls/time_picker.h"
#include "qt/binders/binder.h"
#include "qt/guarded.h"
#include "qt/view_context.h"

#include <QTimeEdit>

namespace skarpo::qt::binders {

void timePicker(core::controls::Control& control, BindContext& context) {
    auto& model = static_cast<core::controls::TimePicker&>(control);
    core::Reporter& reporter = context.view().reporter;
    auto* w = new QTimeEdit(context.parentOf(control));
    w->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    QObject::connect(w, &QTimeEdit::timeChanged, w, [&model, &reporter](QTime time) {
        guarded(reporter, model.name(),
                [&] { model.setValue(core::TimeOfDay::fromHms(time.hour(), time.minute(), time.second())); });
    });
    context.bind(control, w, [&model, w] {
        // A hidden editor is brought up to date when it is shown: showing it is a change of the control too.
        // Setting an editor's time validates and lays out its text, work wasted while nobody sees it.
        if (!model.visible())
            return;
        const int s = model.value().seconds();
        const QTime time(s / 3600, s / 60 % 60, s % 60);
        if (w->time() != time)
            w->setTime(time);
    });
}

} // namespace skarpo::qt::binders
