#pragma once

#include "core/base/network.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <optional>

class QDBusMessage;
class QDBusServiceWatcher;

namespace skarpo::linux {

// NetworkManager's state, kept in memory and current through its signals, so that reading it costs no
// round trip and never waits.
//
// At start(), and again whenever NetworkManager takes its name on the bus (started or restarted), the
// manager's properties are read in full, then the primary connection's (the active connection holding the
// default route) and its saved settings. From then on the manager's and the primary connection's
// PropertiesChanged keep the copy current; a new primary connection is read afresh. Every call is
// asynchronous: nothing here blocks the thread it runs on.
//
// While NetworkManager is not on the bus, or its first read has not answered, present() is false and link()
// gives nothing: the caller then goes by the kernel's routes. Its return is seen through NameOwnerChanged,
// never by asking again.
class NetworkManagerMonitor final : public QObject {
    Q_OBJECT
  public:
    // On line when NetworkManager's State is 50 (connected, local only) or more. The flags: modem for a
    // primary connection that dials (core::connection::isDialUpKind), LAN for any other, proxy added when the
    // primary connection's proxy method is automatic; on line without a primary connection counts as LAN.
    // The environment's proxy is the caller's business.
    using Link = core::LinkState;
    struct Primary {
        QString path;          // of the active connection; "/" for none
        QString type;          // its connection type
        QString uuid;          // of its saved connection; empty until read
        unsigned state = 0;    // NMActiveConnectionState: 1 activating, 2 activated, 3 deactivating, 4 gone
        QString bluetoothType; // from its saved settings, empty until read
        bool proxy = false;    // its proxy method is automatic
    };
    struct Options {
        // A NetworkManager that does not answer is asked again after this long; nothing waits meanwhile.
        int readTimeoutMs = 25000;
        // A NetworkManager that refuses the read (it takes its name before its objects are on the bus) is
        // asked again after the first delay, then after twice as long each time, up to the last.
        int refusedFirstMs = 100;
        int refusedLastMs = 30000;
    };

    NetworkManagerMonitor(QDBusConnection bus, Options options, QObject* parent = nullptr);
    explicit NetworkManagerMonitor(QDBusConnection bus, QObject* parent = nullptr)
        : NetworkManagerMonitor(std::move(bus), Options{}, parent) {}
    ~NetworkManagerMonitor() override;

    // Listens to NetworkManager and asks for its state; returns at once.
    void start();

    bool present() const { return m_present; }
    std::optional<Link> link() const;
    // NetworkManager's own connectivity check (core::connection::connectivityVerdict); nothing when it does
    // not check or does not know, or is absent.
    std::optional<bool> connectivity() const;
    // The primary connection as last known; path "/" when there is none or NetworkManager is absent.
    const Primary& primary() const { return m_primary; }
    // NetworkManager's State as last known (0 when absent).
    unsigned state() const { return m_manager.state; }

  signals:
    // Presence, on line, flags, or the primary connection (which one, or its kind) changed.
    void linkChanged();
    // connectivity() changed.
    void connectivityChanged();

  private slots:
    // QtDBus delivers bus signals to slots named by their signature.
    void onManagerProperties(const QString& interface, const QVariantMap& changed,
                             const QStringList& invalidated);
    void onActiveProperties(const QString& interface, const QVariantMap& changed,
                            const QStringList& invalidated, const QDBusMessage& message);
    void onOwnerChanged(const QString& service, const QString& oldOwner, const QString& newOwner);

  private:
    struct Manager {
        unsigned state = 0;
        QString primaryType;
        unsigned connectivity = 0;
        bool checkEnabled = false;
        bool checkAvailable = false;
    };
    // What the signals report on; compared before and after each event.
    struct Observed {
        bool present = false;
        Link link;
        QString primaryPath;
        QString primaryType;
        std::optional<bool> connectivity;
    };

    void readManager();
    void readPrimary();
    void readSettings(const QString& settingsPath);
    void applyManager(const QVariantMap& properties);
    void applyActive(const QVariantMap& properties);
    void followPrimary(const QString& path);
    void forget();
    QString primaryKind() const;
    Observed observe() const;
    void notify(const Observed& before);

    QDBusConnection m_bus;
    Options m_options;
    QDBusServiceWatcher* m_watcher = nullptr;
    bool m_started = false;
    bool m_present = false;
    bool m_silenceLogged = false;
    bool m_refusalLogged = false;
    int m_refusedDelayMs = 0; // before the next read after a refusal
    // Counts NetworkManager's comings and goings: an answer to a question asked before the last one is
    // dropped.
    unsigned m_epoch = 0;
    Manager m_manager;
    Primary m_primary;
    QString m_subscribed; // the active connection whose PropertiesChanged we receive
};

} // namespace skarpo::linux
