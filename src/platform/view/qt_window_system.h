#pragma once

#include "platform/view/window_view.h"
#include "platform/window_system.h"

#include <QObject>

#include <map>
#include <memory>

namespace skarpo::platform {

// Gives window models their views and drops each view once its model has closed.
class QtWindowSystem : public QObject, public WindowSystem {
    Q_OBJECT
public:
    void present(Window& window) override;
    void dispose(std::unique_ptr<Window> window) override;
    void quit() override;

    WindowView* viewOf(const Window& window) const;

private:
    std::map<const Window*, std::unique_ptr<WindowView>> m_views;
};

} // namespace skarpo::platform
