// CHelpService: context help. Every help request of the program ends here as WinHelp(window,
// command, data) with the context numbers of the resources (QN_ControlHelpId and friends in
// resources/QN_ResourceIds.h). The service finds the topic of a context number in one table
// (GetTopic) and shows it in the program's help window (CHelpWindow): the help is a folder of
// HTML pages, "help" beside the executable, which the build copies there. A pop-up request for
// a control (HELP_WM_HELP, the "What's This?" menu of HELP_CONTEXTMENU) opens the control's
// dialog page at the control, HELP_CONTEXT the topic, the index and finder requests the
// contents. Tests install a recording service instead.
#pragma once

#include <QString>
#include <cstdint>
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

    // The installed service (the help window unless a test installed another); returns the
    // previous one (nullptr for the built-in one).
    static CHelpService& Get();
    static CHelpService* Install(CHelpService* pService);

    // The help folder: "help" beside the executable unless one was set.
    static QString GetHelpFolder();
    static void SetHelpFolder(const QString& folder);
    // The topic of a context number: a page of the help folder with an anchor in it
    // ("file.html#save"), or empty when the number names nothing of the program.
    static std::string GetTopic(uint32_t nContext);
    // The contents page.
    static const char* const kContents;

protected:
    // Opens the help window at the topic; a missing topic or help folder says so in a box.
    void ShowTopic(QWidget* pWindow, uint32_t nContext);
    void ShowPage(QWidget* pWindow, const std::string& topic);
};
