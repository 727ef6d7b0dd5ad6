/*
 * Shows a ComboBox model as a non-editable QComboBox. Its items and selection are refreshed from
 * the model through the callable given to context.bind, and each user pick goes to the model
 * before the box is refreshed again.
 */
#include "core/controls/combo_box.h"
#include "qt/binders/binder.h"
#include "qt/guarded.h"
#include "qt/view_context.h"

#include <QComboBox>

namespace skarpo::qt::binders {

void comboBox(core::controls::Control& control, BindContext& context) {
    auto& model = static_cast<core::controls::ComboBox&>(control);
    core::Reporter& reporter = context.view().reporter;
    auto* w = new QComboBox(context.parentOf(control));
    w->setEditable(false);
    const auto update = context.bind(control, w, [&model, w] {
        QStringList items;
        for (const auto& e : model.entries())
            items << q(e);
        QStringList current;
        for (int i = 0; i < w->count(); ++i)
            current << w->itemText(i);
        // The items are rebuilt only when their texts differ. With entries {"a","b"} already shown
        // as {"a","b"}, nothing is cleared, and only the index is set.
        if (items != current) {
            w->clear();
            w->addItems(items);
        }
        w->setCurrentIndex(model.listIndex());
    });
    // `activated` comes for every choice the user makes (list, keys, wheel), also of the entry shown.
    QObject::connect(w, &QComboBox::activated, w, [&model, &reporter, update](int index) {
        guarded(reporter, model.name(), [&] { model.userPick(index); });
        // The refresh shows whatever index the model settled on, which need not be the one picked.
        update();
    });
}

} // namespace skarpo::qt::binders
