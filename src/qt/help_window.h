#pragma once

#include "core/windows/help.h"
#include "qt/activation_tracker.h"

#include <QWidget>

#include <array>

class QStackedLayout;
class QTabBar;

namespace skarpo::qt {

// The help window: a tab bar over three pages of explanations, and a Close button. Its texts follow the
// language in use when it becomes the active window because of the program (see ActivationTracker), not when
// the user comes back to it from another program. Closing it emits `closed`; its owner lets it go.
class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    // `activation` is shared by the program's windows; this window tells it of every deactivation of any of
    // them.
    HelpWindow(const core::i18n::Catalog& catalog, core::MessageBoxes& messages, core::Reporter& reporter,
               ActivationTracker& activation);

    core::windows::Help& help() { return m_help; }
    // Raises and activates the window: the activation that follows is the program's.
    void bringForward();

  signals:
    void closed();

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildPages(QStackedLayout* pages);
    void showText(core::windows::Help::Part part);
    void showPage();

    core::windows::Help m_help;
    core::Reporter& m_reporter;
    ActivationTracker& m_tracker;
    WindowActivation m_activation;
    QTabBar* m_tabs = nullptr;
    QStackedLayout* m_pages = nullptr;
    // The label or button that shows each part; none for the tabs.
    std::array<QWidget*, core::windows::Help::PartCount> m_parts{};
};

} // namespace skarpo::qt
