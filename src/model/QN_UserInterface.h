// What the core asks of the user interface: message boxes, the Info dialog for cycle and
// import reports, the wait cursor and the two property sheets a document opens. The program
// installs its Qt implementation at start-up; tests install a recording fake. Without one
// installed, a silent default answers every box with its default button.
#pragma once

#include <string>

class CQuarnelDoc;
class CDiagramProperties;
class CPrintPageInfo;

// Message box styles and results, with the values the program's texts and help ids assume.
enum : unsigned
{
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_YESNOCANCEL = 0x0003,
    MB_YESNO = 0x0004,
    MB_ICONSTOP = 0x0010,
    MB_ICONQUESTION = 0x0020,
    MB_ICONEXCLAMATION = 0x0030,
    MB_ICONINFORMATION = 0x0040,
};
enum : int
{
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

class QN_UserInterface
{
public:
    virtual ~QN_UserInterface() = default;

    // A message box with the text, style flags (MB_...) and help id (0 for none); returns ID...
    virtual int MessageBox(const std::string& text, unsigned style, unsigned helpId) = 0;
    // The Info dialog showing the document's pending error of kind 5 or 6; returns its result.
    virtual int ShowErrorInfo(CQuarnelDoc& doc) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // The settings sheet and the page setup sheet, run modally on the object; true on OK.
    virtual bool EditDiagramProperties(CDiagramProperties& props) = 0;
    virtual bool EditPageSetup(CPrintPageInfo& info) = 0;
};

// The installed user interface (never null: a silent default stands in).
QN_UserInterface& QN_UI();
// Installs pUI (nullptr restores the silent default); returns the previous one.
QN_UserInterface* QN_SetUI(QN_UserInterface* pUI);

// Shows the wait cursor for the lifetime of the object.
class QN_WaitCursor
{
public:
    QN_WaitCursor() { QN_UI().BeginWaitCursor(); }
    ~QN_WaitCursor() { QN_UI().EndWaitCursor(); }
    QN_WaitCursor(const QN_WaitCursor&) = delete;
    QN_WaitCursor& operator=(const QN_WaitCursor&) = delete;
};
