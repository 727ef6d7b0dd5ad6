#include "qt/single_instance.h"

#include <QDir>
#include <QLocalSocket>
#include <QLoggingCategory>

#include <unistd.h>

namespace skarpo::qt {

namespace {

Q_LOGGING_CATEGORY(lcInstance, "skarpo.instance")

constexpr char ShowRequest[] = "show\n";
constexpr char Shown[] = "shown\n";
constexpr char GaveWay[] = "gave-way\n";
constexpr int WaitMs = 2000;

} // namespace

SingleInstance::SingleInstance(QString socketPath) : m_path(std::move(socketPath)) {
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server.nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (!peer->canReadLine())
                    return;
                const QByteArray line = peer->readLine(64);
                if (line == ShowRequest) {
                    if (onShowRequest && onShowRequest()) {
                        peer->write(Shown);
                    } else {
                        // Stop listening before answering: closing removes the socket's file, which must not
                        // happen once the later start has made its own there.
                        m_server.close();
                        peer->write(GaveWay);
                    }
                }
                peer->disconnectFromServer();
            });
        }
    });
}

QString SingleInstance::defaultSocketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + QStringLiteral("/skarpo.socket");
    return QDir::tempPath() + QStringLiteral("/skarpo-%1.socket").arg(getuid());
}

bool SingleInstance::askRunningInstanceToShow() {
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(WaitMs))
        return false;
    socket.write(ShowRequest);
    if (!socket.waitForBytesWritten(WaitMs))
        return false;
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState)
        if (!socket.waitForReadyRead(WaitMs))
            break;
    const QByteArray answer = socket.readLine(64);
    if (answer == GaveWay)
        return false;
    // A program that took the request without saying it showed its window (a slow one, or a build from
    // before the answers) still has it: leave it to that one.
    if (answer != Shown)
        qCWarning(lcInstance) << "the running program did not answer the request to show itself";
    return true;
}

bool SingleInstance::listen() {
    if (m_server.listen(m_path))
        return true;
    // Nobody answers on the path (checked by the caller): a socket left by a program that crashed.
    QLocalServer::removeServer(m_path);
    return m_server.listen(m_path);
}

} // namespace skarpo::qt
