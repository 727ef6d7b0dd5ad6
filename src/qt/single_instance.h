#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>

namespace skarpo::qt {

// One running program per user: a later start asks the running one to show itself and then leaves. The socket
// lives in the user's runtime folder and only the user may connect to it.
//
// A running program that has no window left to show (its main window closed, another of its windows still
// open) gives way: it stops listening and says so, and the later start goes on as a program of its own.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(QString socketPath = defaultSocketPath());

    // True when a running program took the request to show itself; false when none runs or when it gave way.
    bool askRunningInstanceToShow();
    // Listens for later starts; false when that is not possible (the program then runs alone, unguarded).
    bool listen();

    // A later start asks for the program's window: show it and return true, or return false when there is
    // no window to show, which makes this program give way.
    std::function<bool()> onShowRequest;

    static QString defaultSocketPath();

  private:
    QString m_path;
    QLocalServer m_server;
};

} // namespace skarpo::qt
