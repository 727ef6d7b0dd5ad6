#include "core/controls/tab_strip.h"
#include "qt/binders/binder.h"
#include "qt/guarded.h"
#include "qt/view_context.h"

#include <QTabBar>

namespace skarpo::qt::binders {

void tabStrip(core::controls::Control& control, BindContext& context) {
    auto& model = static_cast<core::controls::TabStrip&>(control);
    core::Reporter& reporter = context.view().reporter;
    auto* w = new QTabBar(context.parentOf(control));
    w->setExpanding(false);
    for (int i = 1; i <= model.tabCount(); ++i)
        w->addTab(q(model.caption(i)));
    const auto update = context.bind(control, w, [&model, w] {
        for (int i = 1; i <= model.tabCount(); ++i)
            w->setTabText(i - 1, q(model.caption(i)));
        w->setCurrentIndex(model.selected() - 1);
    });
    auto choose = [&model, &reporter, update](int index) {
        guarded(reporter, model.name(), [&] { model.select(index + 1); });
        update();
    };
    // Mouse, keys, wheel and the accessibility Press action all change the current tab; a click on the tab
    // already shown changes nothing but is still the user's choice.
    QObject::connect(w, &QTabBar::currentChanged, w, [choose](int index) {
        if (index >= 0)
            choose(index);
    });
    QObject::connect(w, &QTabBar::tabBarClicked, w, [w, choose](int index) {
        if (index >= 0 && index == w->currentIndex())
            choose(index);
    });
}

} // namespace skarpo::qt::binders
