#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>

namespace skarpo::platform {

// One running program per user: a later start asks the running one to show itself and then leaves. The socket
// lives in the user's runtime folder and only the user may connect to it.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString socketPath = defaultSocketPath());

    // True when a running program took the request to show itself.
    bool askRunningInstanceToShow();
    // Listens for later starts; false when that is not possible (the program then runs alone, unguarded).
    bool listen();

    std::function<void()> onShowRequest;

    static QString defaultSocketPath();

private:
    QString m_path;
    QLocalServer m_server;
};

} // namespace skarpo::platform
