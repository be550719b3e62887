// The program: the application object, made before Qt starts, and its run.
#include <QApplication>
#include <string>
#include <vector>

#include "app/CQuarnelApp.h"
#include "app/CQuarnelCommandLineInfo.h"
#include "app/CShellRequestServer.h"
#include "app/QN_Locale.h"

CQuarnelApp theApp;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QN_UseCLocale();

    std::vector<std::string> args(argv + 1, argv + argc);
    // The shell's request (the dde switch with a file) goes to a running instance if there is
    // one; this start then ends without touching anything.
    CQuarnelCommandLineInfo info;
    info.ParseCommandLine(args);
    if (std::string request = info.GetShellRequest(); !request.empty() && CShellRequestServer::Send(request))
        return 0;

    return theApp.Run(std::move(args));
}
