#pragma once

#include "linux/link_state.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantList>

#include <optional>

namespace skarpo::linux {

// The connection state, dialling and hanging up through NetworkManager on the system bus.
//
// On line when NetworkManager's State is 50 (connected, local only) or more. The kind comes from the primary
// connection (the one holding the default route): mobile broadband, Bluetooth dial-up, PPPoE and ADSL give
// the modem bit, every other kind the LAN bit; a connection whose proxy method is automatic adds the proxy
// bit. On line without a primary connection counts as LAN. The modem-busy bit never occurs: NetworkManager
// has no notion of a modem that is in use by something else.
//
// Calls are synchronous and bounded by a time-out. A refused request (polkit), an error or an absent
// NetworkManager gives false with the reason in lastError(); serviceLost() tells the caller that
// NetworkManager is gone or does not answer, so it can fall back.
class NetworkManagerLink final : public LinkState {
  public:
    struct Timeouts {
        int readMs = 1000;   // property reads: several per second while the window runs
        int actionMs = 3000; // dial and hang-up: polkit may take a moment to decide
    };

    explicit NetworkManagerLink(QDBusConnection bus, Timeouts timeouts);
    explicit NetworkManagerLink(QDBusConnection bus) : NetworkManagerLink(std::move(bus), Timeouts{}) {}

    bool connectedState(std::uint32_t& flags) override;
    // Already on line: nothing to do, true. Otherwise activates the connection this object last hung up,
    // else the most recently used saved connection that may connect automatically.
    bool autodial() override;
    // Deactivates the primary connection, whatever its kind; false when there is none.
    bool autodialHangup() override;

    bool serviceLost() const { return m_serviceLost; }
    // True when the last loss was a call that got no answer in time (rather than a name nobody owns).
    bool lostByTimeout() const { return m_lostByTimeout; }
    const QString& lastError() const { return m_lastError; }
    // The UUID of the connection this object last hung up; empty before the first hang-up.
    const QString& lastHungUp() const { return m_lastHungUp; }

    // After the bus connection was made anew.
    void setBus(QDBusConnection bus) { m_bus = std::move(bus); }

    // Whether NetworkManager owns its name on `bus`: one question to the bus daemon.
    static bool ownsName(const QDBusConnection& bus, int timeoutMs);

  private:
    struct Manager {
        unsigned state = 0;
        QString primary; // object path of the primary active connection, "/" for none
        QString primaryType;
    };
    struct Activation {
        QString path;
        bool modem = false;
        bool proxy = false;
    };

    std::optional<QDBusMessage> call(const QString& path, const QString& interface, const QString& method,
                                     const QVariantList& arguments, int timeoutMs);
    std::optional<Manager> readManager();
    std::optional<Activation> describe(const Manager& manager);
    QString connectionToDial();
    void begin();

    QDBusConnection m_bus;
    Timeouts m_timeouts;
    bool m_serviceLost = false;
    bool m_lostByTimeout = false;
    QString m_lastError;
    QString m_lastHungUp;
    // The kind and proxy of the current activation, read once: an active connection keeps the settings it
    // was activated with, and its object path is never reused.
    std::optional<Activation> m_activation;
};

} // namespace skarpo::linux
