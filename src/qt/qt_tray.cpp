#include "qt/qt_tray.h"

#include "core/base/failure.h"

namespace skarpo::qt {

using core::Failure;
using core::NifIcon;
using core::NifMessage;
using core::NifTip;
using core::NimAdd;
using core::NimDelete;
using core::NotifyIconData;
using core::WmLButtonDblClk;
using core::WmLButtonUp;
using core::WmMouseMove;
using core::WmRButtonUp;

namespace {

std::uint32_t get32(const NotifyIconData& data, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t{data.bytes[offset + i]} << (8 * i);
    return value;
}

// The tip: the 64-byte field up to its first NUL, in the 8-bit code page (Latin-1 here).
QString tipOf(const NotifyIconData& data) {
    const auto* begin = reinterpret_cast<const char*>(data.bytes.data() + 24);
    qsizetype length = 0;
    while (length < 64 && begin[length] != '\0')
        ++length;
    return QString::fromLatin1(begin, length);
}

} // namespace

QtTray::QtTray() = default;

QtTray::~QtTray() = default;

int QtTray::mouseMessage(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return WmLButtonUp;
    case QSystemTrayIcon::DoubleClick:
        return WmLButtonDblClk;
    case QSystemTrayIcon::Context:
        return WmRButtonUp;
    case QSystemTrayIcon::MiddleClick:
        return 520; // middle button up
    case QSystemTrayIcon::Unknown:
        break;
    }
    return WmMouseMove;
}

bool QtTray::notifyIcon(int message, const NotifyIconData& data) {
    if (!m_owner || get32(data, 0) != NotifyIconData::Size || get32(data, 4) != m_owner->handle() ||
        get32(data, 8) != 1)
        return false;
    if (message == NimDelete) {
        if (!m_icon)
            return false;
        m_icon->hide();
        m_icon.reset();
        return true;
    }
    if (message != NimAdd || m_icon)
        return false;
    const std::uint32_t flags = get32(data, 12);
    m_icon = std::make_unique<QSystemTrayIcon>();
    if (flags & NifIcon)
        m_icon->setIcon(QIcon(QStringLiteral(":/icons/skarpo.svg")));
    if (flags & NifTip)
        m_icon->setToolTip(tipOf(data));
    if (flags & NifMessage) {
        // No context menu: a right click must open nothing.
        connect(m_icon.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (!m_owner || !m_owner->onMouseMove)
                        return;
                    try {
                        m_owner->onMouseMove(mouseMessage(reason) * m_owner->twipsPerPixelX);
                    } catch (const Failure&) {
                    }
                });
    }
    m_icon->show();
    return true;
}

} // namespace skarpo::qt
