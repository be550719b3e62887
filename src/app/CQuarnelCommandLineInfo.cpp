/*
 * Turns the program's arguments into one command, a file name and, for pt, a printer, driver and
 * port. ParseCommandLine takes the arguments in order and hands each to the flag or the non-flag
 * parser, which both fill the same members. GetShellRequest reads those members, so it gives a
 * request only after parsing.
 */
#include "app/CQuarnelCommandLineInfo.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/QN_ShellRequest.h"

namespace {

std::string Lower(std::string s)
{
    // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values,
    // which is undefined.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool IsSwitchName(const std::string& name)
{
    static const char* const names[] = {"p", "pt", "dde", "unregister", "unregserver", "embedding"};
    std::string lower = Lower(name);
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return lower == n; });
}

}  // namespace

void CQuarnelCommandLineInfo::ParseCommandLine(const std::vector<std::string>& args)
{
    for (const std::string& arg : args) {
        if (arg.size() > 1 && arg[0] == '-')
            ParseParamFlag(arg.substr(1));
        else if (arg.size() > 1 && arg[0] == '/' && IsSwitchName(arg.substr(1)))
            ParseParamFlag(arg.substr(1));
        else if (!arg.empty())
            ParseParamNotFlag(arg);
    }
    // Only a start without a command switch becomes an open: "-p a" stays FilePrint.
    if (m_nShellCommand == FileNew && !m_strFileName.empty())
        m_nShellCommand = FileOpen;
}

void CQuarnelCommandLineInfo::ParseParamFlag(const std::string& flag)
{
    std::string name = Lower(flag);
    if (name == "pt") {
        m_nShellCommand = FilePrintTo;
        m_bPrintTo = true;
    } else if (name == "p") {
        m_nShellCommand = FilePrint;
        m_bPrint = true;
    } else if (name == "unregister" || name == "unregserver") {
        m_nShellCommand = AppUnregister;
    } else if (name == "dde") {
        m_nShellCommand = FileDDE;
        m_bDDE = true;
    } else if (name == "embedding") {
        m_bRunEmbedded = true;
    }
}

void CQuarnelCommandLineInfo::ParseParamNotFlag(const std::string& param)
{
    // The first name is the file; later ones count only once pt has been seen. "a -pt b" makes b
    // the printer, while "a b -pt" drops b.
    if (m_strFileName.empty())
        m_strFileName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.empty())
        m_strPrinterName = param;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.empty())
        m_strDriverName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.empty())
        m_strPortName = param;
}

std::string CQuarnelCommandLineInfo::GetShellRequest() const
{
    if (!m_bDDE || m_strFileName.empty())
        return std::string();
    QN_ShellRequest request;
    // The running instance may have another working folder: the request names the file absolutely.
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(m_strFileName, ec);
    // If no absolute path can be formed, the name goes out as given.
    request.path = ec ? m_strFileName : full.lexically_normal().string();
    // The flags decide here because a later dde overwrites the command: "-pt a b -dde" ends as
    // FileDDE yet still asks for PrintTo.
    if (m_bPrintTo) {
        request.verb = QN_ShellRequest::PrintTo;
        request.printer = m_strPrinterName;
        request.driver = m_strDriverName;
        request.port = m_strPortName;
    } else if (m_bPrint) {
        request.verb = QN_ShellRequest::Print;
    } else {
        request.verb = QN_ShellRequest::Open;
    }
    return request.Format();
}
