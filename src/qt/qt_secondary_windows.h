#pragma once

#include "core/base/desktop.h"
#include "core/base/message_boxes.h"
#include "core/base/reporter.h"
#include "core/base/system_information.h"
#include "core/windows/secondary_windows.h"
#include "qt/about_window.h"
#include "qt/activation_tracker.h"
#include "qt/help_window.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <vector>

namespace skarpo::qt {

// Makes the help and About windows, one of each, opens each centred on the screen that holds the pointer, and
// lets each go once it has closed.
class QtSecondaryWindows : public QObject, public core::windows::SecondaryWindows {
    Q_OBJECT
  public:
    // The help window tells an activation handed over from another of the program's windows by `handOver`
    // measured on `now`.
    QtSecondaryWindows(
        core::MessageBoxes& messages, core::Reporter& reporter, core::Desktop& desktop,
        core::SystemInformation& systemInformation,
        std::chrono::milliseconds handOver = std::chrono::milliseconds(500),
        std::function<ActivationTracker::Clock::time_point()> now = &ActivationTracker::Clock::now);
    ~QtSecondaryWindows() override;

    void showHelp(const core::i18n::Catalog& catalog) override;
    void showAbout() override;
    void closeHelp() override;
    bool anyOpen() const override { return m_help || m_about; }

    // The open windows; null when closed.
    HelpWindow* help() const { return m_help; }
    AboutWindow* about() const { return m_about; }

  private:
    // Holds a new window in `slot` until it closes.
    template <typename Window> Window* adopt(Window*& slot, Window* window);
    // The window closed: it goes once the event that closed it is over.
    void letGo(QWidget* window);

    core::MessageBoxes& m_messages;
    core::Reporter& m_reporter;
    core::Desktop& m_desktop;
    core::SystemInformation& m_systemInformation;
    ActivationTracker m_activation;
    HelpWindow* m_help = nullptr;
    AboutWindow* m_about = nullptr;
    std::vector<QPointer<QWidget>> m_leaving;
};

} // namespace skarpo::qt
