#pragma once

#include "core/base/reporter.h"
#include "core/controls/window_system.h"
#include "qt/activation_tracker.h"
#include "qt/view_context.h"
#include "qt/window_view.h"

#include <QObject>

#include <map>
#include <memory>

namespace skarpo::core {
class Clock;
}

namespace skarpo::qt {

// Gives window models their views and drops each view once its model has closed. The views share the screen's
// scale and the windows' font, taken when the window system is made, the clock and the activation
// bookkeeping.
class QtWindowSystem : public QObject, public core::controls::WindowSystem {
    Q_OBJECT
  public:
    // The views date their status bars by `clock` and log the failures of the handlers they call to
    // `reporter`.
    QtWindowSystem(core::Reporter& reporter, core::Clock& clock);

    void present(core::controls::Window& window) override;
    void quit() override;

  private:
    ActivationTracker m_activation;
    ViewContext m_context;
    std::map<const core::controls::Window*, std::unique_ptr<WindowView>> m_views;
};

} // namespace skarpo::qt
