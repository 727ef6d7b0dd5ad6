#include "core/controls/command_button.h"
#include "qt/binders/binder.h"
#include "qt/guarded.h"
#include "qt/view_context.h"

#include <QApplication>
#include <QPushButton>
#include <QShortcut>

namespace skarpo::qt::binders {

void commandButton(core::controls::Control& control, BindContext& context) {
    auto& model = static_cast<core::controls::CommandButton&>(control);
    core::Reporter& reporter = context.view().reporter;
    auto* w = new QPushButton(context.parentOf(control));
    if (!model.image().empty()) {
        w->setIcon(iconFor(model.image()));
        w->setIconSize(QSize(32, 32));
    }
    w->setDefault(model.isDefault);
    w->setAutoDefault(model.isDefault);
    QObject::connect(w, &QPushButton::clicked, w,
                     [&model, &reporter] { guarded(reporter, model.name(), [&model] { model.click(); }); });
    // A plain window has no dialog keys of its own: Enter presses the button that has the focus, else the
    // default button; Esc presses the cancel button.
    if (model.isDefault) {
        for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
            auto* shortcut = new QShortcut(QKeySequence(key), context.window());
            QObject::connect(shortcut, &QShortcut::activated, w, [w] {
                auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
                (focused && focused->window() == w->window() ? focused : w)->animateClick();
            });
        }
    }
    if (model.isCancel) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), context.window());
        QObject::connect(shortcut, &QShortcut::activated, w, &QPushButton::animateClick);
    }
    context.bind(control, w, [&model, w] {
        w->setText(q(model.caption()));
        w->setToolTip(q(model.toolTip()));
        // A button that shows only a picture is named by its tool-tip.
        w->setAccessibleName(model.caption().empty() ? q(model.toolTip()) : QString());
    });
}

} // namespace skarpo::qt::binders
