// CWinApp: the application object's base. There is one per process (AfxGetApp); the program
// derives from it, and its constructor runs before Qt starts. Run drives the program's life:
// InitInstance (start-up; false ends the program at once), the event loop, and ExitInstance
// (the exit steps), the main window being destroyed in between.
//
// It holds the settings store (the profile functions work on it), the recent-file list, the
// document manager with its templates and the main window, and handles the application's
// framework commands: File > New, File > Open, the recent files, File > Print Setup and Exit.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/CCmdTarget.h"

class CDocManager;
class CDocTemplate;
class CDocument;
class CMDIFrameWnd;
class CRecentFileList;
class QN_IniProfile;
class QN_Profile;
class QDialog;
class QPrinter;

// Show states of the main window.
enum : int
{
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_SHOWMINNOACTIVE = 7,
};

class CWinApp : public CCmdTarget
{
    DECLARE_COMMAND_MAP()
public:
    // No name: the application name is string 57344.
    explicit CWinApp(const char* pszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // InitInstance, then (when it succeeded) the event loop, then ExitInstance; returns its result.
    // The Qt application object must exist.
    int Run(std::vector<std::string> args);
    virtual bool InitInstance();
    // Writes the recent-file list and the preview page count, then flushes the settings store;
    // returns the program's exit status, m_nExitCode.
    virtual int ExitInstance();

    // What closing the main window does: every modified document asks to be saved (a Cancel
    // stops here: false), the documents close, the main window is destroyed.
    bool CloseMainWindow();
    // Destroys the main window (its OnDestroy runs first) if there is one.
    void DestroyMainWindow();

    // ----- settings store -----
    // Opens the settings store for the key: the INI file of QN_IniProfile, installed as the
    // application's profile. Without a key the store lives in memory only.
    void SetRegistryKey(const std::string& key);
    QN_Profile& GetProfile();
    int GetProfileInt(const std::string& section, const std::string& entry, int nDefault);
    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& strDefault = std::string());
    bool WriteProfileInt(const std::string& section, const std::string& entry, int nValue);
    bool WriteProfileString(const std::string& section, const std::string& entry, const std::string& value);
    // The recent-file list of nMaxMRU entries and the print preview's page count.
    void LoadStdProfileSettings(int nMaxMRU = 4);
    void SaveStdProfileSettings();
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    void AddToRecentFileList(const std::string& path);

    // ----- documents -----
    void AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate);
    CDocManager* GetDocManager() const { return m_pDocManager.get(); }
    CDocument* OpenDocumentFile(const std::string& path);
    bool SaveAllModified();
    void CloseAllDocuments();

    // The printer of File > Print Setup, made on first use.
    QPrinter* GetPrinter();
    // The exit status ExitInstance returns: 0 unless a start-up request failed.
    int m_nExitCode = 0;

    // ----- commands -----
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();
    void OnOpenRecentFile(unsigned nID);

    std::string m_strAppName;
    CMDIFrameWnd* m_pMainWnd = nullptr;  // owned; made by InitInstance
    int m_nCmdShow = SW_SHOWNORMAL;
    std::vector<std::string> m_args;     // the command line without the program name
    int m_nNumPreviewPages = 0;

private:
    std::unique_ptr<QN_IniProfile> m_pProfile;
    QN_Profile* m_pPreviousProfile = nullptr;
    bool m_bProfileInstalled = false;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    std::unique_ptr<CDocManager> m_pDocManager;
    std::unique_ptr<QPrinter> m_pPrinter;
};

// The application object of the process, or none.
CWinApp* AfxGetApp();

// Runs one command of the user's: the one place where what the program does on the user's
// behalf meets the toolkit's event handling, which no exception may cross. A command that runs
// out of memory does not end the program: every document open before it goes back to where it
// stood (CDocument::BeginCommand, EndCommand), one made by it is gone, and the out-of-memory
// message is shown. False when that happened.
bool AfxRunCommand(const std::function<void()>& command);

// A dialog's button that changes diagrams (OK above all) runs as one command. When it ran out
// of memory, the dialog closes as with Cancel: what the dialog holds may no longer match the
// diagrams, which went back to where they stood before the click.
void AfxRunDialogCommand(QDialog* pDialog, const std::function<void()>& command);
// OK of a dialog: its accept() through AfxRunDialogCommand.
void AfxAcceptDialog(QDialog* pDialog);
