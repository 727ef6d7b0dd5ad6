#pragma once

#include "core/base/desktop.h"
#include "core/base/message_boxes.h"
#include "core/base/reporter.h"
#include "core/base/system_information.h"
#include "core/controls/window.h"
#include "core/i18n/catalog.h"
#include "core/windows/secondary_windows.h"
#include "qt/qt_window_system.h"

#include <functional>
#include <memory>

namespace skarpo::qt {

// The help and About windows on screen, one of each, through their window models' views.
class QtSecondaryWindows : public core::windows::SecondaryWindows {
  public:
    QtSecondaryWindows(core::Desktop& desktop, core::SystemInformation& systemInformation,
                       core::MessageBoxes& messages, core::Reporter& reporter, QtWindowSystem& windows);

    // The help window's texts come from the program's catalog, which the program makes after this.
    void setCatalog(const core::i18n::Catalog& catalog) { m_catalog = &catalog; }

    void openHelp() override;
    void openAbout() override;
    void closeHelp() override;
    bool anyOpen() const override { return m_help || m_about; }

  private:
    void open(std::unique_ptr<core::controls::Window>& slot,
              const std::function<std::unique_ptr<core::controls::Window>()>& make);
    void windowChanged();

    const core::i18n::Catalog* m_catalog = nullptr;
    core::Desktop& m_desktop;
    core::SystemInformation& m_systemInformation;
    core::MessageBoxes& m_messages;
    core::Reporter& m_reporter;
    QtWindowSystem& m_windows;
    std::unique_ptr<core::controls::Window> m_help;
    std::unique_ptr<core::controls::Window> m_about;
};

} // namespace skarpo::qt
