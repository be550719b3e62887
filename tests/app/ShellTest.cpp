// The command line, the requests of the shell and other starts, the request channel and the
// desktop registration.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AppFixture.h"
#include "app/CQuarnelCommandLineInfo.h"
#include "app/CShellRequestServer.h"
#include "app/QN_AppIcon.h"
#include "app/QN_ShellIntegration.h"
#include "framework/CDialog.h"
#include "app/QN_ShellRequest.h"

using Cmd = CQuarnelCommandLineInfo;

// Follows a file from a command line to the instance that opens it: the words are parsed into a
// shell command, the -dde form becomes a request text, a strict parser reads that text, and a
// local socket carries it to the listening instance. Other tests check the registration files
// through which the desktop starts the program with -dde, the icon of its windows, and the
// application acting on a request. In the channel tests client and server share one thread, so a
// wait for an answer has to keep the event loop running.
TEST(CommandLine, ParsesFilesAndSwitchesAsATable)
{
    struct Case
    {
        std::vector<std::string> args;
        Cmd::ShellCommand command;
        std::string file;
        std::string printer, driver, port;
        bool embedding;
    };
    const Case cases[] = {
        {{}, Cmd::FileNew, "", "", "", "", false},
        {{"site.qn"}, Cmd::FileOpen, "site.qn", "", "", "", false},
        // On Linux "/" starts absolute paths: it is a switch only for exactly a switch name.
        {{"/home/anna/site.qn"}, Cmd::FileOpen, "/home/anna/site.qn", "", "", "", false},
        {{"/p"}, Cmd::FilePrint, "", "", "", "", false},
        {{"/p", "/tmp/a.qn"}, Cmd::FilePrint, "/tmp/a.qn", "", "", "", false},
        {{"/pt", "/tmp/a.qn", "Laser", "drv", "lpt1"}, Cmd::FilePrintTo, "/tmp/a.qn", "Laser", "drv", "lpt1", false},
        {{"-PT", "a.qn", "Laser"}, Cmd::FilePrintTo, "a.qn", "Laser", "", "", false},
        {{"/pt"}, Cmd::FilePrintTo, "", "", "", "", false},
        {{"/print"}, Cmd::FileOpen, "/print", "", "", "", false},  // a file in the root folder
        {{"/dde"}, Cmd::FileDDE, "", "", "", "", false},
        {{"-DDE"}, Cmd::FileDDE, "", "", "", "", false},
        {{"-dde", "/tmp/x.qn"}, Cmd::FileDDE, "/tmp/x.qn", "", "", "", false},
        {{"-Unregister"}, Cmd::AppUnregister, "", "", "", "", false},
        {{"/unregserver", "/Embedding"}, Cmd::AppUnregister, "", "", "", "", true},
        {{"-embedding"}, Cmd::FileNew, "", "", "", "", true},
        {{"-x", "a.qn"}, Cmd::FileOpen, "a.qn", "", "", "", false},  // unknown switches are ignored
        {{"a.qn", "b.qn"}, Cmd::FileOpen, "a.qn", "", "", "", false},  // one file only
        {{"-", "a.qn"}, Cmd::FileOpen, "-", "", "", "", false},
        {{"/", "x"}, Cmd::FileOpen, "/", "", "", "", false},
    };
    for (const Case& c : cases) {
        Cmd info;
        info.ParseCommandLine(c.args);
        std::string where;
        for (const auto& a : c.args)
            where += a + " ";
        EXPECT_EQ(info.m_nShellCommand, c.command) << where;
        EXPECT_EQ(info.m_strFileName, c.file) << where;
        EXPECT_EQ(info.m_strPrinterName, c.printer) << where;
        EXPECT_EQ(info.m_strDriverName, c.driver) << where;
        EXPECT_EQ(info.m_strPortName, c.port) << where;
        EXPECT_EQ(info.m_bRunEmbedded, c.embedding) << where;
    }
}

TEST(CommandLine, TheDdeSwitchWithAFileIsARequestForARunningInstance)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string request;
    };
    // A request needs both -dde and a file, otherwise the text is empty; whether -dde stands
    // before or after -p makes no difference. A quote inside a path is doubled, so say "hi".qn
    // travels as say ""hi"".qn.
    const Case cases[] = {
        {{"-dde", "/tmp/a b.qn"}, "[open(\"/tmp/a b.qn\")]"},
        {{"-dde", "-p", "/tmp/a.qn"}, "[print(\"/tmp/a.qn\")]"},
        {{"-p", "-dde", "/tmp/a.qn"}, "[print(\"/tmp/a.qn\")]"},
        {{"-dde", "-pt", "/tmp/a.qn", "P", "D", "O"}, "[printto(\"/tmp/a.qn\",\"P\",\"D\",\"O\")]"},
        {{"-dde", "/tmp/say \"hi\".qn"}, "[open(\"/tmp/say \"\"hi\"\".qn\")]"},
        {{"-dde"}, ""},
        {{"/tmp/a.qn"}, ""},
    };
    for (const Case& c : cases) {
        Cmd info;
        info.ParseCommandLine(c.args);
        EXPECT_EQ(info.GetShellRequest(), c.request);
    }
    // Kept out of the table because the full path depends on the folder the test runs in; only its
    // start and its end can be checked.
    Cmd relative;
    relative.ParseCommandLine({"-dde", "rel/x.qn"});
    std::string request = relative.GetShellRequest();
    auto parsed = QN_ShellRequest::Parse(request);
    // The lines below read through the optional, so the test has to stop here if the parser
    // refused the text.
    ASSERT_TRUE(parsed.has_value()) << request;
    EXPECT_EQ(parsed->path.front(), '/');  // named absolutely for the other instance
    EXPECT_TRUE(parsed->path.ends_with("/rel/x.qn"));
}

TEST(ShellRequest, ParsingIsStrict)
{
    struct Case
    {
        std::string text;
        bool ok;
    };
    // One bracketed command with a lower-case verb and quoted arguments is accepted: one argument
    // for open and print, four for printto. Inside the quotes brackets are plain text, so
    // "/tmp/a)].qn" does not end the command early.
    const Case cases[] = {
        {"[open(\"/tmp/a.qn\")]", true},
        {"[print(\"/tmp/a.qn\")]", true},
        {"[printto(\"/tmp/a.qn\",\"Laser\",\"winspool\",\"Ne00:\")]", true},
        {"[open(\"/tmp/say \"\"hi\"\".qn\")]", true},
        {"[open(\"/tmp/a)].qn\")]", true},
        {"[OPEN(\"/tmp/a.qn\")]", false},
        {"[open(\"tmp/a.qn\")]", false},           // not absolute
        {"[open(\"\")]", false},
        {"[open(/tmp/a.qn)]", false},               // unquoted
        {"[open(\"/tmp/a.qn\")][open(\"/b\")]", false},
        {"[open(\"/tmp/a.qn\",\"x\")]", false},    // too many arguments
        {"[printto(\"/tmp/a.qn\",\"x\")]", false},  // too few
        {"[open(\"/tmp/a.qn\") ]", false},
        {" [open(\"/tmp/a.qn\")]", false},
        {"[open(\"/tmp/a\nb\")]", false},           // control characters
        {"[open(\"/tmp/a.qn\")", false},
        {"[open(\"/tmp/a.qn)]", false},             // unterminated quote
        {"[exec(\"/bin/sh\")]", false},
        {"[open(\"/" + std::string(5000, 'a') + "\")]", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QN_ShellRequest::Parse(c.text).has_value(), c.ok) << c.text.substr(0, 80);
    // Two quotes stand for one and a single quote closes the argument, so "P ""1""" is read as P
    // "1". The empty driver keeps its place, which stops the port from moving up, and Format gives
    // back the very text that was parsed.
    auto quoted = QN_ShellRequest::Parse("[printto(\"/a\",\"P \"\"1\"\"\",\"\",\"O\")]");
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->verb, QN_ShellRequest::PrintTo);
    EXPECT_EQ(quoted->printer, "P \"1\"");
    EXPECT_EQ(quoted->driver, "");
    EXPECT_EQ(quoted->Format(), "[printto(\"/a\",\"P \"\"1\"\"\",\"\",\"O\")]");
}

namespace {

// Runs the event loop until the condition holds or a second passed.
template <class F>
bool WaitFor(F condition)
{
    QElapsedTimer timer;
    timer.start();
    // The limit is 2000 ms. processEvents returns when nothing is pending, so the loop polls and
    // asks the condition again and again; a condition must therefore bear being called many times.
    while (!condition() && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so that a condition met in the last pass before the limit still counts.
    return condition();
}

}  // namespace

TEST(RequestChannel, CarriesWellFormedRequestsAndDropsTheRest)
{
    QTemporaryDir dir;
    QString name = dir.filePath("channel.socket");
    std::vector<std::string> received;
    // Held by pointer so that the test can end this server midway and see the channel become free.
    auto server = std::make_unique<CShellRequestServer>([&](const std::string& r) {
        received.push_back(r);
        return true;
    });
    ASSERT_TRUE(server->Listen(name));
    // Only this user may connect.
    EXPECT_EQ(QFile::permissions(name) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());

    // A second instance finds the first one listening.
    CShellRequestServer second([](const std::string&) { return true; });
    EXPECT_FALSE(second.Listen(name));

    // The sender waits for the answer while the server is in its event loop; here both live in
    // one thread, so talk to it by hand.
    auto exchange = [&](const QByteArray& bytes) {
        QLocalSocket socket;
        socket.connectToServer(name);
        // The system completes a local connection as soon as it is in the listen queue, so this
        // succeeds before the server's event loop has accepted it.
        EXPECT_TRUE(socket.waitForConnected(1000));
        socket.write(bytes);
        socket.flush();
        QByteArray answer;
        WaitFor([&] {
            answer += socket.readAll();
            // Bytes are gathered until a line end, since an answer may arrive in pieces. A closed
            // connection ends the wait as well; without that a dropped request would take the full
            // time limit.
            return answer.contains('\n') || socket.state() == QLocalSocket::UnconnectedState;
        });
        return answer;
    };
    EXPECT_EQ(exchange("[open(\"/tmp/a.qn\")]\n"), QByteArray("ok\n"));
    // The answer says that the request was accepted and may arrive before the callback has run, so
    // the callback's effect is waited for separately.
    EXPECT_TRUE(WaitFor([&] { return received.size() == 1; }));
    // A complete line that is no request is answered with a refusal, and the callback never sees
    // it.
    EXPECT_EQ(exchange("rm -rf /\n"), QByteArray("refused\n"));
    EXPECT_EQ(exchange(QByteArray(70000, 'x')), QByteArray());  // too long: dropped without an answer
    for (int i = 0; i < 10; ++i)  // anything accepted by mistake would be carried out by now
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], "[open(\"/tmp/a.qn\")]");

    // When the first instance ends, the next start takes the channel.
    server.reset();
    EXPECT_TRUE(second.Listen(name));
}

namespace {

// A client that has sent its request and waits for the answer (written before the server
// gets to it, as a start of the program does).
struct WaitingClient
{
    // Returns without waiting for an answer, so a test can line up several requests, or change the
    // surroundings, before the server handles the first one.
    explicit WaitingClient(const QString& name, const QByteArray& request)
    {
        socket.connectToServer(name);
        EXPECT_TRUE(socket.waitForConnected(1000));
        socket.write(request);
        socket.flush();
    }
    // Runs the event loop that the server needs too, until a line end has arrived or the
    // connection is closed. What has been read stays in the member, so pieces of an answer add up.
    QByteArray Answer()
    {
        WaitFor([&] {
            answer += socket.readAll();
            return answer.contains('\n') || socket.state() == QLocalSocket::UnconnectedState;
        });
        return answer;
    }
    QLocalSocket socket;
    QByteArray answer;
};

// The number makes each request different, so the order of arrival can be checked: 2 gives
// [open("/tmp/2.qn")].
std::string OpenRequest(int i) { return "[open(\"/tmp/" + std::to_string(i) + ".qn\")]"; }

}  // namespace

TEST(RequestChannel, KeepsListeningWhenAConnectionCannotBeAccepted)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' own memory checks open a pipe; with no descriptor left they take every
    // object for invalid and report a fault that is not there.
    GTEST_SKIP() << "needs a build without sanitizers";
#endif
    QTemporaryDir dir;
    const QString name = dir.filePath("channel.socket");
    std::vector<std::string> received;
    CShellRequestServer server([&](const std::string& r) {
        received.push_back(r);
        return true;
    });
    ASSERT_TRUE(server.Listen(name));
    // Connected before the limit is lowered, because the client's own socket needs a descriptor as
    // well. Its connection then waits in the listen queue.
    WaitingClient first(name, QByteArray::fromStdString(OpenRequest(1) + "\n"));

    // No descriptor is left for the connection: the lowest free one is beyond the limit.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    // dup returns the lowest free number, and closing it at once frees that number again. With the
    // limit set to it, say 25, descriptors up to 24 go on working and the next one asked for is
    // refused.
    const int lowestFree = dup(0);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    struct rlimit none = old;
    // Only the soft limit is lowered; the hard one stays, so the process may raise the soft limit
    // back without special rights.
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The results are only noted here and checked once the limit is back, so that reporting a
    // failure does not itself run short of descriptors.
    const bool listeningWithoutDescriptors = server.IsListening();
    const size_t receivedWithoutDescriptors = received.size();
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &old), 0);
    EXPECT_TRUE(listeningWithoutDescriptors);
    EXPECT_EQ(receivedWithoutDescriptors, 0u);

    // Once descriptors are free again, the waiting connection and new ones are served.
    EXPECT_EQ(first.Answer(), QByteArray("ok\n"));
    WaitingClient second(name, QByteArray::fromStdString(OpenRequest(2) + "\n"));
    EXPECT_EQ(second.Answer(), QByteArray("ok\n"));
    // The second answer may come before its callback has run, hence the wait before the order is
    // compared.
    EXPECT_TRUE(WaitFor([&] { return received.size() == 2; }));
    EXPECT_EQ(received, (std::vector<std::string>{OpenRequest(1), OpenRequest(2)}));
}

TEST(RequestChannel, CarriesRequestsOutOneAtATimeInTheirOrder)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("channel.socket");
    std::vector<std::string> received;
    // depth counts the callbacks running at this moment and deepest keeps the highest count. A
    // request started from inside another one's event loop would raise it to 2.
    int depth = 0, deepest = 0;
    // Each request shows a "message box": an event loop of its own, as a modal box runs.
    CShellRequestServer server([&](const std::string& r) {
        received.push_back(r);
        deepest = std::max(deepest, ++depth);
        // While this loop runs for 30 ms the other clients' requests can arrive, which is the
        // moment when a server could start the next one too early.
        QEventLoop box;
        QTimer::singleShot(30, &box, &QEventLoop::quit);
        box.exec();
        --depth;
        // The clients are still answered with ok: the answer tells that a request was accepted,
        // not how it turned out.
        return false;
    });
    ASSERT_TRUE(server.Listen(name));
    // Held by pointer because a socket can be neither copied nor moved. All six have sent their
    // requests before the event loop first runs.
    std::vector<std::unique_ptr<WaitingClient>> clients;
    for (int i = 0; i < 6; ++i)
        clients.push_back(std::make_unique<WaitingClient>(name, QByteArray::fromStdString(OpenRequest(i) + "\n")));
    for (auto& client : clients)
        EXPECT_EQ(client->Answer(), QByteArray("ok\n"));
    // A request is counted when its callback begins, so depth must also be back at 0 before the
    // last one is known to have ended.
    ASSERT_TRUE(WaitFor([&] { return received.size() == 6 && depth == 0; }));
    EXPECT_EQ(deepest, 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(received[static_cast<size_t>(i)], OpenRequest(i));
}

TEST(RequestChannel, WithoutARuntimeFolderLivesInAFolderOnlyTheUserCanWrite)
{
    QTemporaryDir tmp;
    // Both variables belong to the whole process, so their values are kept here and put back at
    // the end of the test.
    const QByteArray oldTmp = qgetenv("TMPDIR"), oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", tmp.path().toUtf8());
    // Without a runtime folder the channel has to fall back to the temporary one, which now points
    // into this test's own folder.
    qunsetenv("XDG_RUNTIME_DIR");
    // The user's number is part of the name, so users sharing one temporary folder do not meet:
    // user 1000 gets quarnel-1000.
    const QString folder = tmp.filePath(QStringLiteral("quarnel-%1").arg(getuid()));

    // Asking for the name is enough to create the folder, as the checks that follow find it in
    // place.
    const QString name = CShellRequestServer::DefaultName();
    EXPECT_EQ(QFileInfo(name).absolutePath(), folder);
    struct stat st {};
    // lstat looks at the entry itself, so a link would not pass for the folder it leads to.
    ASSERT_EQ(lstat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    {
        // The block ends the server before the cases below remove the folder and put something
        // else in its place.
        CShellRequestServer server([](const std::string&) { return true; });
        EXPECT_TRUE(server.Listen());
        EXPECT_TRUE(QFileInfo::exists(name));
    }

    // A folder that others may write, a link, or another user's folder is not used.
    struct Case
    {
        const char* what;
        std::function<bool()> plant;  // false: cannot be made here
    } cases[] = {
        {"writable by others", [&] { return QDir().mkpath(folder) && chmod(QFile::encodeName(folder), 0777) == 0; }},
        {"a link to a folder of the user's", [&] { return QFile::link(tmp.path(), folder); }},
        {"another user's",
         [&] { return geteuid() == 0 && QDir().mkpath(folder) && chown(QFile::encodeName(folder), 65534, 65534) == 0; }},
    };
    // Each round first clears what the one before planted, which may be a folder or a link, hence
    // the two calls. The planted link leads to a folder of the user's own, so it is refused for
    // being a link and not for its target.
    for (const Case& c : cases) {
        QDir(folder).removeRecursively();
        QFile::remove(folder);
        // Giving a folder to another user needs root, so for an ordinary user that case is passed
        // over without a failure.
        if (!c.plant())
            continue;
        // An empty name means that there is no folder to use; Listen then fails and does not fall
        // back to another place.
        EXPECT_EQ(CShellRequestServer::PrivateFolder(), QString()) << c.what;
        EXPECT_EQ(CShellRequestServer::DefaultName(), QString()) << c.what;
        CShellRequestServer server([](const std::string&) { return true; });
        EXPECT_FALSE(server.Listen()) << c.what;
    }
    QFile::remove(folder);
    QDir(folder).removeRecursively();
    qputenv("TMPDIR", oldTmp);
    // An empty value cannot be told from a missing one here, so the variable stays unset unless it
    // held something.
    if (!oldRuntime.isEmpty())
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

TEST(ShellIntegration, WritesTheEntryTheTypeAndTheIconsOnceAndRemovesExactlyThem)
{
    QTemporaryDir dir;
    QN_ShellIntegration shell(dir.path().toStdString());
    shell.m_extensionOwner = [](const std::string&) { return std::string(); };
    ASSERT_TRUE(shell.Register("/opt/quarnel app/quarnel", false));
    QString entry = QString::fromStdString(shell.DesktopEntryPath());
    QString mime = QString::fromStdString(shell.MimePackagePath());
    ASSERT_TRUE(QFile::exists(entry));
    ASSERT_TRUE(QFile::exists(mime));
    QFile e(entry);
    e.open(QIODevice::ReadOnly);
    const QByteArray text = e.readAll();
    for (const char* line : {"Exec=\"/opt/quarnel app/quarnel\" -dde %f\n", "Icon=quarnel\n",
                             "Comment=Draw and lay out stratigraphic sequence diagrams\n",
                             "Categories=Science;Geology;\n", "MimeType=application/x-quarnel-document;\n",
                             "Actions=print;printto;\n",
                             "[Desktop Action print]\nName=Print\nExec=\"/opt/quarnel app/quarnel\" -dde -p %f\n",
                             "[Desktop Action printto]\nName=Print To\nExec=\"/opt/quarnel app/quarnel\" -dde -pt %f\n"})
        EXPECT_TRUE(text.contains(line)) << line << "\nin:\n" << text.constData();
    QFile m(mime);
    m.open(QIODevice::ReadOnly);
    const QByteArray package = m.readAll();
    EXPECT_TRUE(package.contains("<glob pattern=\"*.qn\"/>"));
    EXPECT_TRUE(package.contains("<icon name=\"application-x-quarnel-document\"/>"));

    // Both icons in every size the theme knows, and the drawings themselves.
    std::vector<QString> icons;
    for (const char* folder : {"apps/quarnel", "mimetypes/application-x-quarnel-document"}) {
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            QString path = dir.filePath(QStringLiteral("icons/hicolor/%1x%1/%2.png").arg(size).arg(QLatin1String(folder)));
            EXPECT_EQ(QImage(path).size(), QSize(size, size)) << path.toStdString();
            icons.push_back(path);
        }
        QString svg = dir.filePath(QStringLiteral("icons/hicolor/scalable/%1.svg").arg(QLatin1String(folder)));
        QFile drawing(svg);
        EXPECT_TRUE(drawing.open(QIODevice::ReadOnly) && drawing.readAll().contains("<svg")) << svg.toStdString();
        icons.push_back(svg);
    }

    // Idempotent: a second registration leaves the files alone.
    QDateTime written = QFileInfo(entry).lastModified();
    QFile::setPermissions(entry, QFile::ReadOwner);  // a rewrite would now fail
    EXPECT_TRUE(shell.Register("/opt/quarnel app/quarnel", false));
    EXPECT_EQ(QFileInfo(entry).lastModified(), written);
    QFile::setPermissions(entry, QFile::ReadOwner | QFile::WriteOwner);

    // Another file next to ours stays when unregistering.
    QFile other(dir.filePath("applications/other.desktop"));
    other.open(QIODevice::WriteOnly);
    other.close();
    QFile otherIcon(dir.filePath("icons/hicolor/48x48/apps/other.png"));
    otherIcon.open(QIODevice::WriteOnly);
    otherIcon.close();
    EXPECT_TRUE(shell.Unregister(false));
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(QFile::exists(mime));
    for (const QString& icon : icons)
        EXPECT_FALSE(QFile::exists(icon)) << icon.toStdString();
    EXPECT_TRUE(QFile::exists(other.fileName()));
    EXPECT_TRUE(QFile::exists(otherIcon.fileName()));
}

// The desktop's own checker finds nothing to say about the entry: no error, and no hint (such
// as more than one main category, which lists the program more than once).
TEST(ShellIntegration, TheDesktopEntryPassesTheDesktopsChecker)
{
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validate.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed (tools/install-deps installs it)";
    QTemporaryDir dir;
    QFile entry(dir.filePath(QStringLiteral("quarnel.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(QByteArray::fromStdString(QN_ShellIntegration::DesktopEntryText("/usr/bin/quarnel")));
    entry.close();
    QProcess checker;
    checker.setProcessChannelMode(QProcess::MergedChannels);
    checker.start(validate, {entry.fileName()});
    ASSERT_TRUE(checker.waitForFinished(30000));
    EXPECT_EQ(checker.exitCode(), 0);
    EXPECT_EQ(checker.readAll().toStdString(), "");
}

TEST_F(AppFixture, EveryWindowCarriesTheProgramsIcon)
{
    ASSERT_TRUE(Start());
    // A second diagram, so that the check covers more than the window made at the start.
    m_pApp->OnFileNew();
    ASSERT_EQ(Docs().size(), 2u);
    // The program's drawing, not an icon of the toolkit's or a toolbar image.
    const QImage expected = QN_AppIcon().pixmap(32, 32).toImage();
    ASSERT_FALSE(expected.isNull());
    // Icons cannot be compared directly, so both are drawn at 32 x 32 and compared pixel by pixel.
    auto same = [&](const QIcon& icon) { return icon.pixmap(32, 32).toImage() == expected; };
    EXPECT_TRUE(same(QApplication::windowIcon()));
    EXPECT_TRUE(same(Frame()->windowIcon()));
    const auto subWindows = Frame()->GetMdiArea()->subWindowList();
    ASSERT_EQ(subWindows.size(), 2);
    for (QMdiSubWindow* child : subWindows)
        EXPECT_TRUE(same(child->windowIcon()));

    // The checks in the runner count only if the box was opened at all, so this is tested at the
    // end.
    bool shown = false;
    CDialog::SetModalRunner([&](CDialog& d) -> int {
        shown = true;
        EXPECT_TRUE(same(d.windowIcon()));
        d.show();
        bool found = false;
        // The box may hold several labels, so one whose picture equals the 48 x 48 drawing is
        // enough.
        for (QLabel* label : d.findChildren<QLabel*>())
            if (!label->pixmap().isNull())
                found = found || label->pixmap().toImage() == QN_AppIcon().pixmap(48, 48).toImage();
        EXPECT_TRUE(found) << "the About box shows the program's icon";
        return IDOK;
    });
    m_pApp->OnAppAbout();
    // The runner refers to local variables of this test, so it must not outlive them.
    CDialog::SetModalRunner(nullptr);
    EXPECT_TRUE(shown);
}

TEST(ShellIntegration, LeavesTheExtensionToAnotherTypeThatClaimsIt)
{
    QTemporaryDir dir;
    QN_ShellIntegration shell(dir.path().toStdString());
    // Another type already claims .qn. The program's entry is written all the same, but the type
    // package is left out, so the extension stays with its present owner.
    shell.m_extensionOwner = [](const std::string& ext) { return ext == ".qn" ? "text/x-quick-notes" : ""; };
    ASSERT_TRUE(shell.Register("/usr/bin/quarnel", false));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(shell.DesktopEntryPath())));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(shell.MimePackagePath())));
}

TEST(ShellIntegration, QuotesTheExecutableForTheEntry)
{
    struct Case
    {
        const char* path;
        const char* quoted;
    };
    // Two layers of escaping add up: a quote, dollar sign, backquote or backslash gets a backslash
    // for the quoted argument, and each backslash is doubled for the entry file. So one backslash
    // in the path becomes four, and a quote is preceded by two. A percent sign is doubled because
    // a single one starts a placeholder such as %f.
    const Case cases[] = {
        {"/usr/bin/quarnel", "\"/usr/bin/quarnel\""},
        {"/a b/q", "\"/a b/q\""},
        {"/a\"b", "\"/a\\\\\"b\""},
        {"/a$b`c", "\"/a\\\\$b\\\\`c\""},
        {"/a\\b", "\"/a\\\\\\\\b\""},
        {"/100%/q", "\"/100%%/q\""},
        {"/a\nb", ""},  // cannot be put in an entry
    };
    for (const Case& c : cases)
        EXPECT_EQ(QN_ShellIntegration::QuoteExecArgument(c.path), c.quoted) << c.path;
    // When the path cannot be quoted the whole entry text is empty, so no entry with a broken
    // command comes out.
    EXPECT_EQ(QN_ShellIntegration::DesktopEntryText("/a\nb"), "");
}

TEST_F(AppFixture, UnregisterRemovesTheRegistrationAndTheSettingsThenTheExitWritesThemAgain)
{
    QTemporaryDir data;
    // Set before the object below is made without a folder and before the program starts, so that
    // both work in this temporary folder and not in the user's own data.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QN_ShellIntegration shell;
    shell.m_extensionOwner = [](const std::string&) { return std::string(); };
    ASSERT_TRUE(shell.Register("/usr/bin/quarnel", false));
    ASSERT_TRUE(QFile::exists(QString::fromStdString(shell.IconPath("hicolor/48x48/apps/quarnel.png"))));
    WriteSettings("[Layout]\nPositions=77\n");

    // The start reads the settings before it carries out the switch, which is why the value 77
    // outlives the removal of its file. It returns false because the program has nothing left to
    // run for.
    EXPECT_FALSE(Start({"-unregister"}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(shell.DesktopEntryPath())));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(shell.MimePackagePath())));
    for (const QN_IconFile& icon : QN_IconFiles())
        EXPECT_FALSE(QFile::exists(QString::fromStdString(shell.IconPath(icon.themePath)))) << icon.themePath.toStdString();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(SettingsPath())));
    ASSERT_EQ(m_ui.m_boxes.size(), 1u);
    EXPECT_EQ(m_ui.m_boxes[0].text, "The file-type registration and the settings file have been removed.");
    EXPECT_TRUE(Docs().empty());
    Exit();
    // The exit writes every value again, the ones read at the start included.
    EXPECT_EQ(ReadSettings()->GetProfileString("Layout", "Positions"), "77");
    qputenv("XDG_DATA_HOME", QByteArray());
}

// The settings file is removed by its bytes: a configuration folder whose name is no UTF-8.
TEST_F(AppFixture, UnregisterRemovesASettingsFileWhoseFolderNameIsNoUtf8)
{
    const std::string home = m_config.path().toStdString() + "/caf\xe9";
    const std::string folder = home + "/Varnix";
    const std::string file = folder + "/Varnix.conf";
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    {
        std::ofstream out(file);
        out << "[Layout]\nPositions=77\n";
    }
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home));
    EXPECT_FALSE(Start({"-unregister", "-Embedding"}));
    EXPECT_NE(::access(file.c_str(), F_OK), 0);
    EXPECT_EQ(m_pApp->m_nExitCode, 0);
    Exit();  // writes the settings again
    // Qt cannot remove a name that is no UTF-8: the test takes its own folders away.
    ::unlink(file.c_str());
    ::rmdir(folder.c_str());
    ::rmdir(home.c_str());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
}

TEST_F(AppFixture, UnregisterWithEmbeddingReportsNothing)
{
    // The embedding switch silences the closing message, but the start still returns false as
    // after any unregistering.
    EXPECT_FALSE(Start({"/unregister", "-Embedding"}));
    EXPECT_TRUE(m_ui.m_boxes.empty());
}

// A start that fails ends with status 1 after its message: a file that does not open, a text
// dataset named as a diagram, and a -dde request that no instance takes (which must not leave
// a hidden program waiting).
TEST_F(AppFixture, AStartThatFailsEndsWithStatusOne)
{
    QTemporaryDir dir;
    const std::string dataset = dir.filePath("data.lst").toStdString();
    QFile f(QString::fromStdString(dataset));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("A\n");
    f.close();
    const std::string missing = dir.filePath("missing.qn").toStdString();
    struct Case
    {
        std::vector<std::string> args;
        const char* message;  // the start of the one message shown
    };
    const Case cases[] = {
        {{missing}, ""},
        {{dataset}, ""},
        {{"-dde", dir.filePath("line\nbreak.qn").toStdString()}, "The request cannot be passed on"},
        {{"-dde", "/" + std::string(5000, 'a') + ".qn"}, "The request cannot be passed on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back().substr(0, 80));
        m_pApp.reset();
        m_pApp = std::make_unique<CQuarnelApp>();
        m_pApp->m_bRegisterShellTypes = false;
        m_ui.m_boxes.clear();
        EXPECT_FALSE(Start(c.args));
        EXPECT_EQ(m_pApp->m_nExitCode, 1);
        ASSERT_EQ(m_ui.m_boxes.size(), 1u);
        EXPECT_EQ(m_ui.m_boxes[0].text.rfind(c.message, 0), 0u) << m_ui.m_boxes[0].text;
        EXPECT_TRUE(Docs().empty());
        Exit();
        EXPECT_EQ(m_pApp->ExitInstance(), 1);
    }
    // A start that works ends with 0.
    m_pApp.reset();
    m_pApp = std::make_unique<CQuarnelApp>();
    m_pApp->m_bRegisterShellTypes = false;
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_pApp->m_nExitCode, 0);
}

TEST_F(AppFixture, ARequestOpensTheFileAndShowsAHiddenStart)
{
    // Without a file -dde makes no diagram either, unlike a plain start, which opens an empty one.
    ASSERT_TRUE(Start({"-dde"}));
    EXPECT_TRUE(Docs().empty());
    EXPECT_TRUE(Frame()->isHidden());  // waits for requests
    QTemporaryDir dir;
    QString path = dir.filePath("empty.qn");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.close();  // a file of 0 bytes opens as an empty diagram
    // Handed straight to the application without the socket; the path is absolute and quoted, as
    // the parser demands.
    EXPECT_TRUE(m_pApp->OnShellRequest("[open(\"" + path.toStdString() + "\")]"));
    ASSERT_EQ(Docs().size(), 1u);
    EXPECT_EQ(Docs().front()->GetDocument()->GetTitle(), "empty.qn");
    EXPECT_FALSE(Frame()->isHidden());
    // Neither quoted nor absolute, so it is refused, and the number of open diagrams stays at one.
    EXPECT_FALSE(m_pApp->OnShellRequest("[open(relative.qn)]"));
    EXPECT_EQ(Docs().size(), 1u);
}

TEST_F(AppFixture, AFileNameThatIsNoUtf8OpensAndSavesFromTheCommandLineAndFromARequest)
{
    // Linux file names are bytes: these two are Latin-1, not UTF-8.
    QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    const std::string named = folder + "/caf\xe9.qn", requested = folder + "/na\xefve.qn";
    for (const std::string& path : {named, requested}) {
        FILE* f = std::fopen(path.c_str(), "wb");  // 0 bytes: an empty diagram
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    auto sizeOf = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_size : off_t(-1);
    };
    auto hostOf = [this](const std::string& path) -> CDocumentHost* {
        for (CDocumentHost* host : Docs())
            if (host->GetDocument()->GetPathName() == path)
                return host;
        return nullptr;
    };

    ASSERT_TRUE(Start({named}));
    EXPECT_TRUE(m_ui.m_boxes.empty());
    CDocumentHost* host = hostOf(named);
    ASSERT_NE(host, nullptr);
    const std::string title = host->GetDocument()->GetTitle();
    EXPECT_TRUE(title.starts_with("caf") && title.ends_with(".qn")) << title;
    host->GetDocument()->SetModifiedFlag(true);
    EXPECT_TRUE(host->DoFileSave());
    EXPECT_GT(sizeOf(named), 0);

    // A second start hands the name to this one through the channel.
    Cmd info;
    info.ParseCommandLine({"-dde", requested});
    const QString channel = dir.filePath("channel.socket");
    CShellRequestServer server([this](const std::string& r) { return m_pApp->OnShellRequest(r); });
    ASSERT_TRUE(server.Listen(channel));
    QLocalSocket socket;
    socket.connectToServer(channel);
    ASSERT_TRUE(socket.waitForConnected(1000));
    socket.write(QByteArray::fromStdString(info.GetShellRequest() + "\n"));
    socket.flush();
    QByteArray answer;
    WaitFor([&] {
        answer += socket.readAll();
        return answer.contains('\n');
    });
    EXPECT_EQ(answer, QByteArray("ok\n"));
    EXPECT_TRUE(WaitFor([&] { return hostOf(requested) != nullptr; }));
    EXPECT_TRUE(m_ui.m_boxes.empty());
    if (CDocumentHost* other = hostOf(requested)) {
        other->GetDocument()->SetModifiedFlag(true);
        EXPECT_TRUE(other->DoFileSave());
        EXPECT_GT(sizeOf(requested), 0);
    }
    // No file under a name of replacement letters (Qt cannot list these names: read the bytes).
    std::vector<std::string> diagrams;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name).ends_with(".qn"))
                diagrams.push_back(folder + "/" + e->d_name);
        ::closedir(d);
    }
    std::sort(diagrams.begin(), diagrams.end());
    EXPECT_EQ(diagrams, (std::vector<std::string>{named, requested}));
    for (const std::string& path : diagrams)
        ::unlink(path.c_str());  // nor remove them
}
