#pragma once

#include "core/base/reporter.h"
#include "core/controls/window.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QMenu;
class QMenuBar;
class QTimer;

namespace skarpo::qt {

// The top-level widget of a window view: reports the window system's events to the model.
class ViewWidget : public QWidget {
    Q_OBJECT
  public:
    ViewWidget(core::controls::Window& model, core::Reporter& reporter);

    // The program asked for this window to be activated: the activation that follows counts as coming from
    // the program, wherever the focus was.
    void expectActivation() { m_activationRequested = true; }
    // Activation handed over from one of the program's windows arrives right after the other one lost it;
    // coming back from another program arrives later than this.
    static inline int handOverMs = 500;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    core::controls::Window& m_model;
    core::Reporter& m_reporter;
    bool m_firstActivation = true;
    bool m_activationRequested = false;
};

// A humble view: one real widget for each control of a window model. Model changes show at once; the user's
// actions go to the model, which raises its handlers; a handler that fails stops there, its reason goes to
// `reporter`. Places come from the model's twips, scaled to the screen's logical dots per inch.
class WindowView : public QObject, public core::controls::WindowHost {
    Q_OBJECT
  public:
    WindowView(core::controls::Window& model, core::Reporter& reporter);
    ~WindowView() override;

    QWidget* widget() const { return m_widget; }
    QWidget* widgetFor(const core::controls::Control& control) const;

    // Starts the window's timers; they run until the window closes.
    void startTimers();

    void bringToFront() override;
    void popupMenu(core::controls::MenuItem& menu) override;
    void repaint() override;

    static int toPixels(int twips);

  private:
    void createWidget(core::controls::Control& control);
    // Places and names the widget and shows the control's model in it now and at each change, with the
    // widget's signals blocked; returns that update, for the handlers of the widget's own signals.
    std::function<void()> bind(core::controls::Control& control, QWidget* widget,
                               std::function<void()> refresh);
    void syncWindow();
    void syncMenuBar();
    QMenu* buildMenu(core::controls::MenuItem& menu, QWidget* parent);

    void centre();

    core::controls::Window& m_model;
    core::Reporter& m_reporter;
    QPointer<ViewWidget> m_widget;
    bool m_centred = false;
    QWidget* m_client = nullptr;
    QMenuBar* m_menuBar = nullptr;
    std::map<const core::controls::Control*, QWidget*> m_widgets;
    std::vector<std::pair<core::controls::ChangeNotifier*, int>> m_subscriptions;
    std::vector<QTimer*> m_timers;
    bool m_menuSyncQueued = false;
};

} // namespace skarpo::qt
