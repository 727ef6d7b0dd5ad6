#include "qt/qt_tray.h"

#include "core/base/attempt.h"

#include <QGuiApplication>
#include <QLoggingCategory>

namespace skarpo::qt {

namespace {

Q_LOGGING_CATEGORY(lcTray, "skarpo.shell")

} // namespace

QtTray::QtTray(core::Reporter& reporter, std::function<bool()> iconCanShow)
    : m_reporter(reporter), m_iconCanShow(std::move(iconCanShow)) {}

bool QtTray::desktopCanShowIcon() {
    // Elsewhere than on X, Qt's wait for a host that is not there yet only warns (it waits for an X tray).
    return QSystemTrayIcon::isSystemTrayAvailable() ||
           QGuiApplication::platformName() == QLatin1String("xcb");
}

std::optional<core::Tray::Button> QtTray::buttonOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return Button::Left;
    case QSystemTrayIcon::Context:
        return Button::Right;
    case QSystemTrayIcon::DoubleClick:
        return Button::Double;
    case QSystemTrayIcon::MiddleClick:
        return Button::Middle;
    case QSystemTrayIcon::Unknown:
        break;
    }
    return std::nullopt;
}

void QtTray::show(const std::string& image, const std::string& tip) {
    if (!m_icon) {
        if (!m_iconCanShow()) {
            if (!m_toldNoHost)
                qCInfo(lcTray) << "this desktop has no notification area: the icon is not shown, and starting"
                                  " the program again shows its window";
            m_toldNoHost = true;
            return;
        }
        m_icon = new QSystemTrayIcon(this);
        connect(m_icon, &QSystemTrayIcon::activated, this, &QtTray::activated);
    }
    m_icon->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromStdString(image))));
    m_icon->setToolTip(QString::fromStdString(tip));
    m_icon->show();
}

void QtTray::hide() {
    if (m_icon)
        m_icon->hide();
}

void QtTray::activated(QSystemTrayIcon::ActivationReason reason) {
    const std::optional<Button> button = buttonOf(reason);
    if (!button || !onActivated)
        return;
    // The event loop is no place for a failure: it ends here, logged. The handler runs the pop-up menu's
    // loop, during which the window may close and take the icon away, which clears `onActivated`: run a copy.
    const std::function<void(Button)> handler = onActivated;
    core::attempt(m_reporter, core::Subsystem::Shell, "answering a click on the notification icon",
                  [&] { handler(*button); });
}

} // namespace skarpo::qt
