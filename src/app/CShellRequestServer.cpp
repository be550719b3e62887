#include "app/CShellRequestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/QN_ShellRequest.h"

namespace {

constexpr int kConnectionTimeoutMs = 5000;
const char kPendingProperty[] = "quarnelRequest";

}  // namespace

CShellRequestServer::CShellRequestServer(Handler handler, QObject* pParent)
    : QObject(pParent), m_handler(std::move(handler)), m_pRetry(new QTimer(this))
{
    m_pRetry->setSingleShot(true);
    m_pRetry->setInterval(AcceptRetryMs);
    connect(m_pRetry, &QTimer::timeout, this, [this] {
        if (m_pNotifier)
            m_pNotifier->setEnabled(true);
        OnAcceptable();
    });
}

CShellRequestServer::~CShellRequestServer() { Close(); }

void CShellRequestServer::Close()
{
    m_pRetry->stop();
    delete m_pNotifier;
    m_pNotifier = nullptr;
    if (m_nListenFd >= 0) {
        ::close(m_nListenFd);
        m_nListenFd = -1;
        QFile::remove(m_name);
    }
    m_pLock.reset();
}

QString CShellRequestServer::PrivateFolder()
{
    const QByteArray folder =
        QFile::encodeName(QDir(QDir::tempPath()).filePath(QStringLiteral("quarnel-%1").arg(static_cast<qulonglong>(getuid()))));
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    struct stat st {};
    if (::lstat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QString();
    return QFile::decodeName(folder);
}

QString CShellRequestServer::DefaultName()
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir::isAbsolutePath(dir) || !QDir(dir).exists()) {
        dir = PrivateFolder();
        if (dir.isEmpty())
            return QString();
    }
    return QDir(dir).filePath(QStringLiteral("quarnel-%1.socket").arg(static_cast<qulonglong>(getuid())));
}

bool CShellRequestServer::Listen(const QString& name)
{
    Close();
    const QByteArray path = QFile::encodeName(name);
    sockaddr_un address {};
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    // The channel belongs to whoever holds its lock file; a lock left by a program that ended
    // is taken over (QLockFile checks its process). Only then is a left-over socket removed:
    // listening would otherwise replace the socket of a running instance.
    m_pLock = std::make_unique<QLockFile>(name + QStringLiteral(".lock"));
    m_pLock->setStaleLockTime(0);
    if (!m_pLock->tryLock(0)) {
        m_pLock.reset();
        return false;
    }
    ::unlink(path.constData());
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Only this user may connect: the socket's mode is set before anyone can (before listen).
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.constData(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(path.constData());
        }
        m_pLock.reset();
        return false;
    }
    m_name = name;
    m_nListenFd = fd;
    m_pNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CShellRequestServer::OnAcceptable);
    return true;
}

void CShellRequestServer::OnAcceptable()
{
    while (m_nListenFd >= 0) {
        int fd = ::accept4(m_nListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // Out of descriptors or memory: the connection waits in the queue; watching
                // would only report it again at once, so look again a little later.
                m_pNotifier->setEnabled(false);
                m_pRetry->start();
            }
            return;
        }
        auto* socket = new QLocalSocket(this);
        if (!socket->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
            ::close(fd);
            delete socket;
            continue;
        }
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
    if (!ok)
        return;
    m_queue.push_back(std::move(request));
    if (!m_bRunning)
        QTimer::singleShot(0, this, &CShellRequestServer::RunQueue);
}

void CShellRequestServer::RunQueue()
{
    // Requests that arrive while one runs (in the event loop of its message box) only join
    // the queue: this loop takes them when the running one has finished.
    if (m_bRunning)
        return;
    m_bRunning = true;
    while (!m_queue.empty()) {
        std::string request = std::move(m_queue.front());
        m_queue.pop_front();
        m_handler(request);
    }
    m_bRunning = false;
}

bool CShellRequestServer::Send(const std::string& request, const QString& name, int nTimeoutMs)
{
    if (name.isEmpty() || !QN_ShellRequest::Parse(request))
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
