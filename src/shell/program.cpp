#include "shell/program.h"

namespace skarpo::shell {

Program::Program(Services services, platform::WindowSystem& windows)
    : main(std::move(services)), m_windows(windows) {
    main.form.changes().subscribe([this] { endWhenAllClosed(); });
}

void Program::start() {
    main.Form_Load();
    // A window that start-up closed (its texts could not be applied) is not put on screen.
    if (main.form.closed())
        return;
    m_windows.present(main.form);
    // Start-up brought the window forward before it had a place on screen: do it now that it has.
    if (main.startupCompleted() && main.form.visible())
        main.form.bringToFront();
}

void Program::showMainWindow() {
    if (main.form.closed())
        return;
    main.form.show();
    main.form.bringToFront();
}

void Program::endWhenAllClosed() {
    if (main.form.closed())
        m_windows.quit();
}

} // namespace skarpo::shell
