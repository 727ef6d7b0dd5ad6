/*
 * Shows a ListBox model as a QListWidget. The row of each clicked item goes to the model's select,
 * and the whole list is rebuilt on each refresh from context.bind.
 */
#include "core/controls/list_box.h"
#include "qt/binders/binder.h"
#include "qt/guarded.h"
#include "qt/view_context.h"

#include <QListWidget>

namespace skarpo::qt::binders {

void listBox(core::controls::Control& control, BindContext& context) {
    auto& model = static_cast<core::controls::ListBox&>(control);
    core::Reporter& reporter = context.view().reporter;
    auto* w = new QListWidget(context.parentOf(control));
    QObject::connect(w, &QListWidget::itemClicked, w, [&model, &reporter, w](QListWidgetItem* item) {
        guarded(reporter, model.name(), [&] { model.select(w->row(item)); });
    });
    context.bind(control, w, [&model, w] {
        // The list is cleared and refilled every time, and then its current row is set from the
        // model's index.
        w->clear();
        for (const auto& e : model.entries())
            w->addItem(q(e));
        w->setCurrentRow(model.listIndex());
    });
}

} // namespace skarpo::qt::binders
