#pragma once

#include "core/controls/window.h"
#include "qt/binders/binder.h"
#include "qt/menu_builder.h"
#include "qt/view_context.h"
#include "qt/view_widget.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QTimer;

namespace skarpo::qt {

// A humble view: one real widget for each control of a window model, made by the binder of the control's
// kind. Model changes show at once; the user's actions go to the model, which raises its handlers; a handler
// that fails stops there, its reason goes to the context's reporter. Places come from the model's twips,
// scaled to the screen's logical dots per inch.
class WindowView : public QObject, public core::controls::WindowHost, private BindContext {
    Q_OBJECT
  public:
    WindowView(core::controls::Window& model, const ViewContext& context);
    ~WindowView() override;

    QWidget* widget() const { return m_widget; }
    QWidget* widgetFor(const core::controls::Control& control) const override;

    // Starts the window's timers; they run until the window closes.
    void startTimers();

    void bringToFront() override;
    void popupMenu(core::controls::MenuItem& menu) override;
    void repaint() override;

  private:
    const ViewContext& view() const override { return m_context; }
    QWidget* window() const override { return m_widget; }
    QWidget* parentOf(const core::controls::Control& control) const override;
    std::function<void()> bind(core::controls::Control& control, QWidget* widget,
                               std::function<void()> refresh) override;
    void whenAllBound(std::function<void()> step) override { m_afterBinding.push_back(std::move(step)); }
    void addTimer(QTimer* timer) override { m_timers.push_back(timer); }

    void syncWindow();
    void centre();

    core::controls::Window& m_model;
    const ViewContext& m_context;
    QPointer<ViewWidget> m_widget;
    bool m_centred = false;
    // The model's state last put on the widget.
    bool m_minimised = false;
    QWidget* m_client = nullptr;
    std::unique_ptr<MenuBuilder> m_menus;
    std::map<const core::controls::Control*, QWidget*> m_widgets;
    std::vector<std::pair<core::controls::ChangeNotifier*, int>> m_subscriptions;
    std::vector<std::function<void()>> m_afterBinding;
    std::vector<QTimer*> m_timers;
};

} // namespace skarpo::qt
