#include "core/controls/timer.h"
#include "qt/binders/binder.h"
#include "qt/guarded.h"
#include "qt/view_context.h"

#include <QTimer>
#include <QWidget>

namespace skarpo::qt::binders {

void timer(core::controls::Control& control, BindContext& context) {
    auto& model = static_cast<core::controls::Timer&>(control);
    core::Reporter& reporter = context.view().reporter;
    auto* ticks = new QTimer(context.window());
    ticks->setInterval(model.interval());
    // Qt never fires a timer again while its own timeout is still running, and a tick may wait in a message
    // box's event loop: run the tick outside the timeout so the next ones still come on time.
    QObject::connect(ticks, &QTimer::timeout, ticks, [ticks, &model, &reporter] {
        QTimer::singleShot(
            0, ticks, [&model, &reporter] { guarded(reporter, model.name(), [&model] { model.tick(); }); });
    });
    context.addTimer(ticks);
}

} // namespace skarpo::qt::binders
