// The command line of the program: one optional file name and the switches p (print the file
// on the default printer), pt (print it on the printer, driver and port that follow), dde
// (start hidden and wait for requests), unregister or unregserver (remove the file-type
// registration and the settings) and embedding (no report of the unregister). Switches begin
// with "-", or with "/" when the rest is exactly one of these names: on Linux every other
// argument beginning with "/" is an absolute file name. Switch names are matched without
// regard to case; unknown switches are ignored.
#pragma once

#include <string>
#include <vector>

class CQuarnelCommandLineInfo
{
public:
    enum ShellCommand
    {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppUnregister,
    };

    // Parses the arguments (without the program name).
    void ParseCommandLine(const std::vector<std::string>& args);

    // What a request channel should carry for this command line when another instance is
    // already running: the dde switch with a file asks for open, print or printto of it.
    // Empty when the command line carries no such request.
    std::string GetShellRequest() const;

    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName;
    std::string m_strPrinterName;
    std::string m_strDriverName;
    std::string m_strPortName;
    bool m_bRunEmbedded = false;
    bool m_bDDE = false;       // the dde switch was given
    bool m_bPrint = false;     // the p switch was given
    bool m_bPrintTo = false;   // the pt switch was given

private:
    void ParseParamFlag(const std::string& flag);
    void ParseParamNotFlag(const std::string& param);
};
