#pragma once

#include "core/base/reporter.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>

class QDBusMessage;

namespace skarpo::linux {

class NetworkManagerMonitor;
class RememberedConnection;

// Dialling and hanging up through NetworkManager, without waiting: a request goes out and returns at once;
// its outcome comes back as a signal, with a reason, and goes to the log (a failure through the reporter).
//
// Dialling brings up, unless NetworkManager is on line already, the saved connection chosen by
// core::connection::chooseConnectionToDial: the one this program last hung up (kept in `remembered` across
// runs), else the most recently used dial-up connection, else the most recently used automatic one. Hanging
// up takes the primary connection down, whatever its kind, and remembers it once NetworkManager has accepted.
// A hang-up goes out once per activation: not again while it is underway, once accepted, or while
// NetworkManager is taking that connection down for any reason.
class NetworkManagerActions final : public QObject {
    Q_OBJECT
  public:
    enum class Outcome {
        Accepted,     // NetworkManager took the request
        NothingToDo,  // dial: on line already
        Refused,      // polkit said no
        NoConnection, // nothing to bring up or take down, or NetworkManager does not know the connection
        Absent,       // NetworkManager is not on the bus or does not answer
        Failed,       // any other error; the reason says which
    };
    Q_ENUM(Outcome)

    struct Options {
        // polkit may take a while to decide; nothing waits meanwhile.
        int timeoutMs = 25000;
    };

    NetworkManagerActions(QDBusConnection bus, const NetworkManagerMonitor& monitor,
                          RememberedConnection& remembered, core::Reporter& reporter, Options options,
                          QObject* parent = nullptr);
    NetworkManagerActions(QDBusConnection bus, const NetworkManagerMonitor& monitor,
                          RememberedConnection& remembered, core::Reporter& reporter,
                          QObject* parent = nullptr)
        : NetworkManagerActions(std::move(bus), monitor, remembered, reporter, Options{}, parent) {}
    ~NetworkManagerActions() override;

    // Whether the request was taken (its outcome follows as dialFinished); false, with nothing sent and no
    // signal, while a dial is underway.
    bool dial();
    // Whether the request was taken (its outcome follows as hangUpFinished); false, with nothing sent and no
    // signal, when this activation's hang-up is underway or accepted, or NetworkManager is taking it down.
    bool hangUp();

  signals:
    void dialFinished(skarpo::linux::NetworkManagerActions::Outcome outcome, const QString& reason);
    void hangUpFinished(skarpo::linux::NetworkManagerActions::Outcome outcome, const QString& reason);

  private:
    struct Dial;

    void listed(const QDBusMessage& reply);
    void described(std::size_t index, const QDBusMessage& reply);
    void activate();
    void finishDial(Outcome outcome, const QString& reason);
    void finishHangUp(Outcome outcome, const QString& reason);
    void log(const char* request, Outcome outcome, const QString& reason);
    void primaryMayHaveChanged();

    QDBusConnection m_bus;
    const NetworkManagerMonitor& m_monitor;
    RememberedConnection& m_remembered;
    core::Reporter& m_reporter;
    Options m_options;
    std::unique_ptr<Dial> m_dial;
    unsigned m_dials = 0; // tells the answers of an abandoned dial from the current one's
    // The activation whose hang-up was sent (in flight or accepted); empty when none.
    QString m_hangingUp;
};

} // namespace skarpo::linux
