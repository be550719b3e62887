// CQuarnelApp: the program's one application object (theApp, made in main.cpp before Qt
// starts). It starts the program in its fixed order (InitInstance), owns the application-wide
// settings for the run — the twelve diagram colours, the initial Grid and Relation direction
// toggles of new views, the diagram font, the default diagram settings and extent — reads them
// from the settings store at start-up and writes them back at exit (ExitInstance), and offers
// the services other parts use: notifying every view of every diagram, the export files, the
// active view and document, the report of a failed file operation, the import and export flags.
//
// The default extent, the default diagram settings and the two flags are the core's
// QN_Defaults(), which new documents read; the members here refer to them.
#pragma once

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "app/CQuarnelCommandLineInfo.h"
#include "framework/CWinApp.h"
#include "platform/GdiTypes.h"
#include "model/CDiagramProperties.h"
#include "platform/LOGFONT.h"

class CDocument;
class CFile;
class CFileException;
class CMainFrame;
class CMainStatusBar;
class CQtImportExportUI;
class CObject;
class CQtUserInterface;
class CQuarnelDoc;
class CShellRequestServer;
class CView;
class QN_ViewHost;
class QWidget;

class CQuarnelApp : public CWinApp
{
    DECLARE_COMMAND_MAP()
public:
    enum : int
    {
        ColorCount = 12,
        // Bounds of the stored default extent beyond the lower ones of the settings: a damaged
        // settings file must not make every new diagram allocate without limit.
        MaxDefaultPositions = 1000000,
        MaxDefaultLevels = 100000,
    };

    CQuarnelApp();
    ~CQuarnelApp() override;

    bool InitInstance() override;
    int ExitInstance() override;

    // ----- settings (app/AppSettings.cpp) -----
    void LoadSettings();
    void SaveSettings();
    COLORREF GetProfileColor(const std::string& section, const std::string& entry, COLORREF crDefault);
    bool WriteProfileColor(const std::string& section, const std::string& entry, COLORREF color);
    // The colour text form: "RGB(%d,%d,%d)".
    static std::string FormatColor(COLORREF color);
    // The colour of the text form; the default when the text lacks "(" or either ",".
    static COLORREF ParseColor(const std::string& text, COLORREF crDefault);
    // The value name and built-in default of colour nIndex (the background's is the system's
    // window colour).
    static std::string ColorValueName(int nIndex);
    static COLORREF DefaultColor(int nIndex);

    // ----- services (app/AppServices.cpp) -----
    // Every view of every open diagram gets UpdateAllViews with these arguments.
    void UpdateAllDiagramViews(CView* pSender, long lHint, CObject* pHint);
    CView* GetActiveDiagramView() const;
    CDocument* GetActiveDiagramDocument() const;
    CMainFrame* GetMainFrame() const;
    CMainStatusBar* GetStatusBar() const;
    // Opens a file for the export: for writing, a mirror file that replaces the target only
    // when it is closed; none on failure, the cause in *pError.
    CFile* GetFile(const std::string& fileName, unsigned nOpenFlags, CFileException* pError);
    // Aborts (the target stays as it was) or closes the file, then deletes it.
    void ReleaseFile(CFile* pFile, bool bAbort);
    // The message box of a failed file operation (nothing for a CUserException).
    static void ReportFileException(const std::string& path, const std::exception* pCause, bool bSaving,
                                    unsigned nIDPrompt);
    // Its text: the prompt with the path as %1, and the cause's detail on a second line; empty
    // for a CUserException.
    static std::string FormatFileException(const std::string& path, const std::exception* pCause, bool bSaving,
                                           unsigned nIDPrompt);

    // ----- shell (app/ShellCommands.cpp) -----
    // Carries out the command line; false ends the program.
    bool ProcessShellCommand(CQuarnelCommandLineInfo& info);
    // A request of the shell or another instance ("[open(\"...\")]" and the others); false
    // for one that is not understood or failed.
    bool OnShellRequest(const std::string& request);
    // The command line of the run (the print code reads the printer of a print-to request).
    const CQuarnelCommandLineInfo& GetCommandLineInfo() const { return m_cmdInfo; }

    // The colours dialog, run modally on a copy of the colours; true on OK (set by the dialog's
    // code; without it View > Set Colors changes nothing).
    static std::function<bool(QWidget* pParent, std::array<COLORREF, ColorCount>& colors)> s_runColorsDialog;

    // ----- commands -----
    void OnAppAbout();
    void OnFileImport();
    // File > Export (app/CExportCommand.cpp).
    void OnFileExport();

    // ----- data -----
    std::array<COLORREF, ColorCount> m_aColors{};
    // BOOL values as stored: non-zero is on; written back as they were read.
    int m_bGrid = 1;
    int m_bRelationDirection = 1;
    int m_b3dLook = 1;
    LOGFONT m_lfFont{};
    CDiagramProperties& m_defaultProperties;
    int& m_nDefaultPositions;
    int& m_nDefaultLevels;
    bool& m_bImport;
    bool& m_bExport;

    // Whether the start registers the document type with the desktop (tests switch it off).
    bool m_bRegisterShellTypes = true;

private:
    CQuarnelCommandLineInfo m_cmdInfo;
    std::unique_ptr<CQtUserInterface> m_pUserInterface;
    std::unique_ptr<CQtImportExportUI> m_pImportExportUI;
    std::unique_ptr<QN_ViewHost> m_pViewHost;
    std::unique_ptr<CShellRequestServer> m_pRequestServer;
};

// The application object of the process (theApp), or none.
CQuarnelApp* QN_GetApp();
