/*
 * Keeps one running program per user through a local socket at m_path. A later start calls
 * askRunningInstanceToShow, which sends one "show" line. If nobody answers, listen takes the path,
 * removing a stale socket first. The running program's server reads one line per connection, hangs
 * up, and calls onShowRequest only for an exact match.
 */
#include "platform/view/single_instance.h"

#include <QDir>
#include <QLocalSocket>

#include <unistd.h>

namespace skarpo::platform {

namespace {

constexpr char ShowRequest[] = "show\n";
constexpr int WaitMs = 2000;

} // namespace

SingleInstance::SingleInstance(QString socketPath) : m_path(std::move(socketPath)) {
    // UserAccessOption lets only the same user connect.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        // Drains every connection that is waiting, not just one per signal.
        while (QLocalSocket* peer = m_server.nextPendingConnection()) {
            // The peer deletes itself once it disconnects.
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                // A partial line stays buffered until a later readyRead completes it.
                if (!peer->canReadLine())
                    return;
                // Qt reads at most 63 bytes here; a longer line cannot match.
                const QByteArray line = peer->readLine(64);
                peer->disconnectFromServer();
                // The comparison includes the trailing newline.
                if (line == ShowRequest && onShowRequest)
                    onShowRequest();
            });
        }
    });
}

QString SingleInstance::defaultSocketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + QStringLiteral("/skarpo.socket");
    // The user id in the name keeps the sockets of different users apart in the shared temp
    // folder.
    return QDir::tempPath() + QStringLiteral("/skarpo-%1.socket").arg(getuid());
}

bool SingleInstance::askRunningInstanceToShow() {
    QLocalSocket socket;
    socket.connectToServer(m_path);
    // Each wait lasts at most WaitMs; no server answering gives false.
    if (!socket.waitForConnected(WaitMs))
        return false;
    socket.write(ShowRequest);
    if (!socket.waitForBytesWritten(WaitMs))
        return false;
    socket.disconnectFromServer();
    // Waits only when the disconnect did not finish at once.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(WaitMs);
    return true;
}

bool SingleInstance::listen() {
    if (m_server.listen(m_path))
        return true;
    // Nobody answers on the path (checked by the caller): a socket left by a program that crashed.
    QLocalServer::removeServer(m_path);
    return m_server.listen(m_path);
}

} // namespace skarpo::platform
