// CHelpService: context help. Every help request of the program ends here as WinHelp(window,
// command, data) with the context numbers of the resources (QN_ControlHelpId and friends in
// resources/QN_ResourceIds.h). The service opens the help file beside the executable — named
// like it, with ".hlp" — at the topic and shows it: a pop-up for a control (HELP_WM_HELP, and
// the "What's This?" menu of HELP_CONTEXTMENU), a window for a topic (HELP_CONTEXT) or the
// contents. Tests install a recording service instead.
//
// The help file is text: one topic per line, its context number in hexadecimal (0x...) or
// decimal, a blank, then the topic's text ("\n" for a line break); lines starting with '#'
// are comments. A missing file or topic is reported by the help viewer, as a help system does.
#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QWidget;

enum : unsigned
{
    HELP_CONTEXT = 0x0001,
    HELP_QUIT = 0x0002,
    HELP_INDEX = 0x0003,
    HELP_HELPONHELP = 0x0004,
    HELP_CONTEXTPOPUP = 0x0008,
    HELP_CONTEXTMENU = 0x000A,
    HELP_FINDER = 0x000B,
    HELP_WM_HELP = 0x000C,
};

// One (control id, help id) pair of the lists that HELP_WM_HELP and HELP_CONTEXTMENU take; the
// list handed over ends with a pair of zeros.
using CHelpIdPairs = std::vector<std::pair<uint32_t, uint32_t>>;

class CHelpService
{
public:
    virtual ~CHelpService() = default;

    // HELP_CONTEXT, HELP_CONTEXTPOPUP: data is the context number; HELP_WM_HELP and
    // HELP_CONTEXTMENU: pairs lists (control id, help id) ended by (0, 0); the others take
    // no data.
    virtual void WinHelp(QWidget* pWindow, unsigned nCommand, uint32_t nData, const CHelpIdPairs* pPairs = nullptr);

    // The installed service (the file viewer unless a test installed another); returns the
    // previous one (nullptr for the built-in viewer).
    static CHelpService& Get();
    static CHelpService* Install(CHelpService* pService);

    // The help file: the executable's path with ".hlp".
    static std::string GetHelpFilePath();
    // The topics of a help file's text.
    static std::map<uint32_t, QString> ParseHelpFile(const std::string& text);

protected:
    // The topic's text; false with the viewer's message when the file or topic is missing.
    bool LoadTopic(uint32_t nContext, QString& text);
    void ShowPopup(QWidget* pWindow, uint32_t nContext);
    void ShowTopic(QWidget* pWindow, uint32_t nContext);
    void ShowContents(QWidget* pWindow);
};
