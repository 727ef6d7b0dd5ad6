/*
 * Shows a CommandButton model as a QPushButton, with an optional 32-pixel icon from its image.
 * Clicks are passed to the model under guarded, and the caption, tool-tip and accessible name are
 * kept current through the refresh given to context.bind.
 */
#include "core/controls/command_button.h"
#include "qt/binders/binder.h"
#include "qt/guarded.h"
#include "qt/view_context.h"

#include <QPushButton>

namespace skarpo::qt::binders {

void commandButton(core::controls::Control& control, BindContext& context) {
    auto& model = static_cast<core::controls::CommandButton&>(control);
    core::Reporter& reporter = context.view().reporter;
    auto* w = new QPushButton(context.parentOf(control));
    // An empty image name gives a button with text only and no icon.
    if (!model.image().empty()) {
        w->setIcon(iconFor(model.image()));
        w->setIconSize(QSize(32, 32));
    }
    QObject::connect(w, &QPushButton::clicked, w,
                     [&model, &reporter] { guarded(reporter, model.name(), [&model] { model.click(); }); });
    context.bind(control, w, [&model, w] {
        w->setText(q(model.caption()));
        w->setToolTip(q(model.toolTip()));
        // A button that shows only a picture is named by its tool-tip.
        w->setAccessibleName(model.caption().empty() ? q(model.toolTip()) : QString());
    });
}

} // namespace skarpo::qt::binders
