#include "app/CShellRequestServer.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>
#include <unistd.h>

#include "app/QN_ShellRequest.h"

namespace {

constexpr int kConnectionTimeoutMs = 5000;
const char kPendingProperty[] = "quarnelRequest";

}  // namespace

CShellRequestServer::CShellRequestServer(Handler handler, QObject* pParent)
    : QObject(pParent), m_handler(std::move(handler)), m_pServer(new QLocalServer(this))
{
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_pServer, &QLocalServer::newConnection, this, &CShellRequestServer::OnNewConnection);
}

CShellRequestServer::~CShellRequestServer()
{
    m_pServer->close();
    m_pLock.reset();
}

QString CShellRequestServer::DefaultName()
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir::isAbsolutePath(dir) || !QDir(dir).exists())
        dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("quarnel-%1.socket").arg(static_cast<qulonglong>(getuid())));
}

bool CShellRequestServer::Listen(const QString& name)
{
    // The channel belongs to whoever holds its lock file; a lock left by a program that ended
    // is taken over (QLockFile checks its process). Only then is a left-over socket removed:
    // listening would otherwise replace the socket of a running instance.
    m_pLock = std::make_unique<QLockFile>(name + QStringLiteral(".lock"));
    m_pLock->setStaleLockTime(0);
    if (!m_pLock->tryLock(0)) {
        m_pLock.reset();
        return false;
    }
    QLocalServer::removeServer(name);
    if (m_pServer->listen(name))
        return true;
    m_pLock.reset();
    return false;
}

bool CShellRequestServer::IsListening() const { return m_pServer->isListening(); }

void CShellRequestServer::OnNewConnection()
{
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        QTimer::singleShot(kConnectionTimeoutMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void CShellRequestServer::OnReadyRead(QLocalSocket* pSocket)
{
    QByteArray pending = pSocket->property(kPendingProperty).toByteArray();
    pending += pSocket->read(static_cast<qint64>(QN_ShellRequest::MaxRequest + 2) - pending.size());
    int lf = pending.indexOf('\n');
    if (lf < 0) {
        if (pending.size() > static_cast<qsizetype>(QN_ShellRequest::MaxRequest))
            pSocket->abort();  // too long to be a request
        else
            pSocket->setProperty(kPendingProperty, pending);
        return;
    }
    std::string request(pending.constData(), static_cast<size_t>(lf));
    pSocket->setProperty(kPendingProperty, QByteArray());
    // A well-formed request is accepted at once and carried out afterwards, so that the sender
    // never waits on what the request shows (a message box of a failed open, for instance).
    bool ok = QN_ShellRequest::Parse(request).has_value() && m_handler;
    pSocket->write(ok ? "ok\n" : "refused\n");
    pSocket->flush();
    pSocket->disconnectFromServer();
    if (ok)
        QTimer::singleShot(0, this, [this, request] { m_handler(request); });
}

bool CShellRequestServer::Send(const std::string& request, const QString& name, int nTimeoutMs)
{
    if (!QN_ShellRequest::Parse(request))
        return false;
    // Only a channel of this user's own carries the request (not a socket someone else put there).
    QFileInfo info(name);
    if (!info.exists() || info.ownerId() != getuid())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(nTimeoutMs))
        return false;
    socket.write(request.data(), static_cast<qint64>(request.size()));
    socket.write("\n");
    if (!socket.waitForBytesWritten(nTimeoutMs))
        return false;
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < 16) {
        if (!socket.waitForReadyRead(nTimeoutMs))
            break;
        answer += socket.read(16 - answer.size());
    }
    return answer.startsWith("ok\n");
}
