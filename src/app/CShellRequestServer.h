// The single-instance request channel: a local socket that only this user can reach. The
// running program listens on it and carries out the requests another start of the program
// sends (the shell's open, print and printto); a start that finds a listener hands its request
// over and ends. One request per connection, one line each way: the request text, then "ok"
// (accepted: it is carried out after the answer) or "refused". A connection that sends more
// than a request may hold, or nothing complete within the time limit, is dropped.
//
// Accepted requests are carried out one after the other, in the order they came: a request
// that shows a message box (a file that does not open) finishes before the next one starts,
// however many arrive meanwhile. When a connection cannot be accepted for a moment (no file
// descriptor or memory left), the channel tries again shortly instead of closing.
#pragma once

#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <string>

class QLockFile;
class QLocalSocket;
class QSocketNotifier;
class QTimer;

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
    bool IsListening() const { return m_nListenFd >= 0; }

    // The channel of this user: a socket in $XDG_RUNTIME_DIR, else in a folder of the user's
    // own in the temporary folder (made when missing; see PrivateFolder). Empty when there is
    // no such place.
    static QString DefaultName();
    // The folder "quarnel-UID" in the temporary folder, made with mode 0700 when missing; empty
    // when what is there is no folder (a link, for instance), belongs to another user or may
    // be written by others, since a lock planted there would silence the channel.
    static QString PrivateFolder();
    // Sends the request to a running instance; true when it answered "ok".
    static bool Send(const std::string& request, const QString& name = DefaultName(), int nTimeoutMs = 3000);

    // How long the channel waits before accepting again after a failure.
    static constexpr int AcceptRetryMs = 500;

private:
    void Close();
    void OnAcceptable();
    void OnReadyRead(QLocalSocket* pSocket);
    void RunQueue();

    Handler m_handler;
    QString m_name;
    int m_nListenFd = -1;
    QSocketNotifier* m_pNotifier = nullptr;
    QTimer* m_pRetry;
    std::unique_ptr<QLockFile> m_pLock;  // held while listening
    std::deque<std::string> m_queue;     // accepted requests not yet carried out
    bool m_bRunning = false;             // a request is being carried out
};
