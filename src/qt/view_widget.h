#pragma once

#include "core/base/reporter.h"
#include "core/controls/window.h"
#include "qt/activation_tracker.h"

#include <QWidget>

namespace skarpo::qt {

// The top-level widget of a window view: reports the window system's events to the model (close, minimise and
// restore, and the activations that come from the program); a handler that fails stops there, its reason
// goes to `reporter`.
class ViewWidget : public QWidget {
    Q_OBJECT
  public:
    ViewWidget(core::controls::Window& model, ActivationTracker& activation, core::Reporter& reporter);

    // The program asked for this window to be activated.
    void expectActivation() { m_activation.requested = true; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    core::controls::Window& m_model;
    ActivationTracker& m_tracker;
    core::Reporter& m_reporter;
    WindowActivation m_activation;
};

} // namespace skarpo::qt
