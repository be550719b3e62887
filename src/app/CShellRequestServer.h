// The single-instance request channel: a local socket that only this user can reach. The
// running program listens on it and carries out the requests another start of the program
// sends (the shell's open, print and printto); a start that finds a listener hands its request
// over and ends. One request per connection, one line each way: the request text, then "ok"
// (accepted: it is carried out right after the answer) or "refused". A connection that sends
// more than a request may hold, or nothing complete within the time limit, is dropped.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;
class QLockFile;
class QLocalSocket;

class CShellRequestServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<bool(const std::string& request)>;

    explicit CShellRequestServer(Handler handler, QObject* pParent = nullptr);
    ~CShellRequestServer() override;

    // Listens on the channel; false when another instance does (or the socket cannot be made).
    // The channel is taken with a lock file beside the socket, held while listening.
    bool Listen(const QString& name = DefaultName());
    bool IsListening() const;

    // The channel of this user: a socket in $XDG_RUNTIME_DIR, else in the temporary folder,
    // named with the user id.
    static QString DefaultName();
    // Sends the request to a running instance; true when it answered "ok".
    static bool Send(const std::string& request, const QString& name = DefaultName(), int nTimeoutMs = 3000);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* pSocket);

    Handler m_handler;
    QLocalServer* m_pServer;
    std::unique_ptr<QLockFile> m_pLock;  // held while listening
};
