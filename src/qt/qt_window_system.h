#pragma once

#include "core/base/reporter.h"
#include "core/controls/window_system.h"
#include "qt/window_view.h"

#include <QObject>

#include <map>
#include <memory>

namespace skarpo::qt {

// Gives window models their views and drops each view once its model has closed.
class QtWindowSystem : public QObject, public core::controls::WindowSystem {
    Q_OBJECT
  public:
    // The views log the failures of the handlers they call to `reporter`.
    explicit QtWindowSystem(core::Reporter& reporter) : m_reporter(reporter) {}

    void present(core::controls::Window& window) override;
    void dispose(std::unique_ptr<core::controls::Window> window) override;
    void quit() override;

  private:
    core::Reporter& m_reporter;
    std::map<const core::controls::Window*, std::unique_ptr<WindowView>> m_views;
};

} // namespace skarpo::qt
