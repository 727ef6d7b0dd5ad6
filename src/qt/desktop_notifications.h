#pragma once

#include "core/base/notifications.h"
#include "core/base/reporter.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace skarpo::qt {

// The desktop's notices over `org.freedesktop.Notifications` on the session bus. Every request is an
// asynchronous call: the window's thread never waits for the server. A notice's handle is the program's own;
// the server's id comes with its answer, and a withdrawal asked before it is sent once the id is known. Only
// the server's signals about the program's own notices are passed on.
class DesktopNotifications : public QObject, public core::Notifications {
    Q_OBJECT
  public:
    static inline const QString Service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString Path = QStringLiteral("/org/freedesktop/Notifications");

    // What every notice carries: the program's name, its icon's name and its desktop entry's name.
    struct Sender {
        QString programName;
        QString iconName;
        QString desktopEntry;
    };

    DesktopNotifications(core::Reporter& reporter, QDBusConnection bus, Sender sender);
    ~DesktopNotifications() override;

    Handle warn(const std::string& title, const std::string& text,
                const std::vector<Action>& actions) override;
    void withdraw(Handle notice) override;
    bool serverPresent() const override { return m_serverPresent; }

  private slots:
    void actionInvoked(uint id, const QString& key);
    void notificationClosed(uint id, uint reason);

  private:
    void answered(Handle handle, const QDBusMessage& reply);
    void close(uint id);
    std::optional<Handle> handleOf(uint id) const;
    bool answerPending() const;
    void tellAction(Handle handle, const QString& key);
    void tellClosed(Handle handle);

    // A signal about an id not known yet: QtDBus may hand the program a signal before the answer that the
    // server sent ahead of it. Kept while an answer is pending, told once the id is known.
    struct Early {
        uint id;
        std::optional<QString> action; // none: closed
    };

    core::Reporter& m_reporter;
    QDBusConnection m_bus;
    Sender m_sender;
    Handle m_last = 0;
    // The notices shown: the server's id once it has answered, none until then.
    std::map<Handle, std::optional<uint>> m_shown;
    std::vector<Early> m_early;
    bool m_serverPresent = true;
    bool m_toldAbsent = false;
};

} // namespace skarpo::qt
