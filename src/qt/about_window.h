#pragma once

#include "core/windows/about.h"

#include <QWidget>

namespace skarpo::qt {

// The About window: the program's icon, title and version, the rights, the web site and the e-mail address as
// links, an etched line, the legal notice, OK (also Enter and Esc) and the system-information button. Closing
// it emits `closed`; its owner lets it go.
class AboutWindow : public QWidget {
    Q_OBJECT
  public:
    AboutWindow(core::Desktop& desktop, core::SystemInformation& systemInformation,
                core::MessageBoxes& messages, core::Reporter& reporter);

    // Raises and activates the window.
    void bringForward();

  signals:
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    core::windows::About m_about;
};

} // namespace skarpo::qt
