// The program: the application object, made before Qt starts, and its run.
#include <QApplication>
#include <clocale>
#include <string>
#include <vector>

#include "app/CQuarnelApp.h"
#include "app/CQuarnelCommandLineInfo.h"
#include "app/CShellRequestServer.h"

CQuarnelApp theApp;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Qt sets the C library's locale from the environment; the program's numbers and dates are
    // those of the "C" locale whatever the user's language.
    std::setlocale(LC_ALL, "C");

    std::vector<std::string> args(argv + 1, argv + argc);
    // The shell's request (the dde switch with a file) goes to a running instance if there is
    // one; this start then ends without touching anything.
    CQuarnelCommandLineInfo info;
    info.ParseCommandLine(args);
    if (std::string request = info.GetShellRequest(); !request.empty() && CShellRequestServer::Send(request))
        return 0;

    return theApp.Run(std::move(args));
}
