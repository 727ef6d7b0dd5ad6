#include "core/controls/timer.h"
#include "qt/binders/binder.h"
#include "qt/guarded.h"

#include <QTimer>
#include <QWidget>

namespace skarpo::qt::binders {

void timer(core::controls::Control& control, BindContext& context) {
    auto& model = static_cast<core::controls::Timer&>(control);
    auto* ticks = new QTimer(context.window());
    ticks->setInterval(model.interval());
    // Qt never fires a timer again while its own timeout is still running, and a tick may wait in a message
    // box's event loop: run the tick outside the timeout so the next ones still come on time.
    QObject::connect(ticks, &QTimer::timeout, ticks, [ticks, &model] {
        QTimer::singleShot(0, ticks, [&model] { guarded([&model] { model.tick(); }); });
    });
    context.addTimer(ticks);
}

} // namespace skarpo::qt::binders
