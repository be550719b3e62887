/*
 * Runs the program from start to exit and guards its commands against running out of memory. Run
 * leads from InitInstance through Qt's event loop to ExitInstance, and the main window is gone
 * before the settings are saved. AfxRunCommand puts a command between BeginCommand and EndCommand
 * of the open documents, which it finds through the global application pointer set by the
 * constructor. Settings go through the installed profile, which SetRegistryKey replaces and the
 * destructor puts back.
 */
#include "framework/CWinApp.h"

#include <QApplication>
#include <QDialog>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdio>
#include <new>

#include "framework/CDocManager.h"
#include "framework/CDocTemplate.h"
#include "framework/CDocumentHost.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CPrintSetupDialog.h"
#include "framework/CQtTextMetrics.h"
#include "framework/CRecentFileList.h"
#include "framework/Cp1252.h"
#include "framework/MessageBoxes.h"
#include "model/CDocument.h"
#include "model/QN_Profile.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

CWinApp* g_pApp = nullptr;

const char kRecentSection[] = "Recent File List";
const char kRecentEntry[] = "File%d";
const char kPreviewSection[] = "Settings";
const char kPreviewEntry[] = "PreviewPages";

}  // namespace

CWinApp* AfxGetApp() { return g_pApp; }

namespace {

// Returns a copy of the list, because a command may open or close documents while it runs.
// Building it takes memory, so AfxRunCommand calls it inside its try block.
std::vector<CDocument*> OpenDocuments()
{
    std::vector<CDocument*> documents;
    CDocManager* manager = g_pApp ? g_pApp->GetDocManager() : nullptr;
    if (manager)
        for (const auto& templ : manager->GetTemplates())
            for (CDocumentHost* host : templ->GetDocuments())
                documents.push_back(host->GetDocument());
    return documents;
}

// Whether the document is still open; asks for no memory.
bool IsOpenDocument(const CDocument* pDoc)
{
    CDocManager* manager = g_pApp ? g_pApp->GetDocManager() : nullptr;
    if (manager)
        for (const auto& templ : manager->GetTemplates())
            if (templ->FindHost(pDoc))
                return true;
    return false;
}

}  // namespace

// Returns false when marking, the command itself or ending it ran out of memory; other exceptions
// pass to the caller. Example: with documents A, B and C open, if BeginCommand of B throws
// std::bad_alloc, the command does not run, only A gets EndCommand(true), the message appears and
// the result is false.
bool AfxRunCommand(const std::function<void()>& command)
{
    // The documents that noted where they stand, in that order: only they are asked to go
    // back, so that a mark that could not be made takes no other command's mark.
    std::vector<CDocument*> marked;
    bool bFailed = false;
    try {
        const std::vector<CDocument*> open = OpenDocuments();
        // With the room reserved, push_back cannot throw after BeginCommand has succeeded, so no
        // document is marked without being listed.
        marked.reserve(open.size());
        for (CDocument* doc : open) {
            doc->BeginCommand();
            marked.push_back(doc);
        }
        command();
    } catch (const std::bad_alloc&) {
        // The unwinding has freed what the command held; going back needs little more.
        bFailed = true;
    }
    // A document the command closed is no longer asked; one it made has no mark.
    std::string notes;
    // The documents are ended in the reverse order of marking. Each pointer is checked before use,
    // since the command may have destroyed its document.
    for (auto it = marked.rbegin(); it != marked.rend(); ++it) {
        if (!IsOpenDocument(*it))
            continue;
        try {
            // The flag can change during this loop: if the command succeeded but ending C runs out
            // of memory, B and A, which come after it, are ended with true. Adding the note is
            // inside the try as well, so running out there also counts as a failure.
            const std::string note = (*it)->EndCommand(bFailed);
            if (!note.empty())
                notes += "\n" + note;
        } catch (const std::bad_alloc&) {
            // Its going back ran out as well: what was rolled back stays rolled back.
            bFailed = true;
        }
    }
    if (bFailed) {
        try {
            AfxMessageBox(QN_LoadString(IDS_FAILED_MEMORY_ALLOC) + notes, MB_OK | MB_ICONEXCLAMATION,
                          IDS_FAILED_MEMORY_ALLOC);
        } catch (const std::bad_alloc&) {
            // Not even the box fits: the message goes where a box needs no memory.
            std::fputs("Insufficient memory to perform operation.\n", stderr);
        }
    }
    return !bFailed;
}

void AfxRunDialogCommand(QDialog* pDialog, const std::function<void()>& command)
{
    // The dialog is cancelled as a command of its own, so that running out of memory again while
    // it closes is caught too. With a null dialog only the message is shown.
    if (!AfxRunCommand(command) && pDialog)
        AfxRunCommand([pDialog] { pDialog->reject(); });
}

void AfxAcceptDialog(QDialog* pDialog)
{
    AfxRunDialogCommand(pDialog, [pDialog] { pDialog->accept(); });
}

const CCommandMap& CWinApp::GetThisCommandMap()
{
    // The range includes its last id, hence the minus 1: a count of 4 would cover
    // ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE1 + 3.
    static const CCommandMap map{&CCmdTarget::GetThisCommandMap(), "CWinApp", {
        CommandHandler(ID_FILE_NEW, &CWinApp::OnFileNew, "CWinApp::OnFileNew"),
        CommandHandler(ID_FILE_OPEN, &CWinApp::OnFileOpen, "CWinApp::OnFileOpen"),
        CommandHandler(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup, "CWinApp::OnFilePrintSetup"),
        CommandHandler(ID_APP_EXIT, &CWinApp::OnAppExit, "CWinApp::OnAppExit"),
        CommandRangeHandler(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + QN_RECENT_FILE_COUNT - 1, &CWinApp::OnOpenRecentFile,
                            "CWinApp::OnOpenRecentFile"),
    }};
    return map;
}

// A null name becomes an empty one, which InitInstance replaces with the title from the string
// table.
CWinApp::CWinApp(const char* pszAppName) : m_strAppName(pszAppName ? pszAppName : "")
{
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    // The order matters: the window goes before the documents, and the previous profile is put
    // back while m_pProfile still exists. As a member it is destroyed after this body, and the
    // installed pointer would otherwise outlive it.
    DestroyMainWindow();
    m_pDocManager.reset();
    if (m_bProfileInstalled)
        QN_SetAppProfile(m_pPreviousProfile);
    if (g_pApp == this)
        g_pApp = nullptr;
}

int CWinApp::Run(std::vector<std::string> args)
{
    m_args = std::move(args);
    // A failed start still goes through ExitInstance, so the settings are saved and the exit code
    // is returned from there.
    if (!InitInstance()) {
        DestroyMainWindow();
        return ExitInstance();
    }
    // Closing the last window does not end the event loop by itself; something has to ask the
    // application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::exec();
    DestroyMainWindow();
    return ExitInstance();
}

bool CWinApp::InitInstance()
{
    if (m_strAppName.empty())
        m_strAppName = QN_LoadString(IDS_APP_TITLE);
    // The name is held in code page 1252 and converted for Qt.
    QCoreApplication::setApplicationName(QN_FromCp1252(m_strAppName));
    // Text measurements come from Qt's fonts unless a test fixed them.
    static CQtTextMetrics metrics;
    // The object is static because its address stays installed after this function returns.
    if (!CTextMetricsSource::GetDefault())
        CTextMetricsSource::SetDefault(&metrics);
    return true;
}

int CWinApp::ExitInstance()
{
    // The settings are written into the profile first, so that the flush includes them. Without a
    // SetRegistryKey call there is no own profile to flush.
    SaveStdProfileSettings();
    if (m_pProfile)
        m_pProfile->Flush();
    return m_nExitCode;
}

bool CWinApp::CloseMainWindow()
{
    // The question comes before anything is closed, so a refusal leaves all documents and the
    // window as they were.
    if (!SaveAllModified())
        return false;
    CloseAllDocuments();
    DestroyMainWindow();
    return true;
}

void CWinApp::DestroyMainWindow()
{
    if (!m_pMainWnd)
        return;
    // The member stays set during DestroyWindow and is cleared before the delete, so code reached
    // from the window's destructor finds no main window. Repeated calls return at the null test,
    // which Run and the destructor rely on.
    CMDIFrameWnd* main = m_pMainWnd;
    main->DestroyWindow();
    m_pMainWnd = nullptr;
    delete main;
}

// ----- settings store -----

void CWinApp::SetRegistryKey(const std::string& key)
{
    m_pProfile = std::make_unique<QN_IniProfile>(key.empty() ? std::string() : QN_IniProfile::DefaultPath());
    QN_Profile* previous = QN_SetAppProfile(m_pProfile.get());
    // Only the first call notes the profile to restore. On a later call the previous one is our
    // own, already destroyed by the assignment above, and must not be put back at the end.
    if (!m_bProfileInstalled) {
        m_pPreviousProfile = previous;
        m_bProfileInstalled = true;
    }
}

QN_Profile& CWinApp::GetProfile() { return QN_AppProfile(); }

int CWinApp::GetProfileInt(const std::string& section, const std::string& entry, int nDefault)
{
    return GetProfile().GetProfileInt(section, entry, nDefault);
}

std::string CWinApp::GetProfileString(const std::string& section, const std::string& entry,
                                      const std::string& strDefault)
{
    return GetProfile().GetProfileString(section, entry, strDefault);
}

bool CWinApp::WriteProfileInt(const std::string& section, const std::string& entry, int nValue)
{
    return GetProfile().WriteProfileInt(section, entry, nValue);
}

bool CWinApp::WriteProfileString(const std::string& section, const std::string& entry, const std::string& value)
{
    return GetProfile().WriteProfileString(section, entry, value);
}

void CWinApp::LoadStdProfileSettings(int nMaxMRU)
{
    // The size is capped at the number of ids the command map handles, so each entry has a working
    // command. Zero or less creates no list here, and the users of the list test for that.
    if (nMaxMRU > 0) {
        m_pRecentFileList = std::make_unique<CRecentFileList>(ID_FILE_MRU_FILE1, kRecentSection, kRecentEntry,
                                                              std::min(nMaxMRU, QN_RECENT_FILE_COUNT));
        m_pRecentFileList->ReadList(GetProfile());
    }
    m_nNumPreviewPages = GetProfileInt(kPreviewSection, kPreviewEntry, 0);
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList(GetProfile());
    // Zero is also the default when reading, so it is not written.
    if (m_nNumPreviewPages != 0)
        WriteProfileInt(kPreviewSection, kPreviewEntry, m_nNumPreviewPages);
}

void CWinApp::AddToRecentFileList(const std::string& path)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(path);
}

// ----- documents -----

void CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate)
{
    if (!m_pDocManager)
        m_pDocManager = std::make_unique<CDocManager>();
    m_pDocManager->AddDocTemplate(std::move(pTemplate));
}

CDocument* CWinApp::OpenDocumentFile(const std::string& path)
{
    // Files are opened from the menus, the command line, drops and requests: each is a command.
    CDocument* doc = nullptr;
    // If opening throws std::bad_alloc, the assignment does not happen and the caller gets null,
    // as for a program without a document manager.
    AfxRunCommand([&] { doc = m_pDocManager ? m_pDocManager->OpenDocumentFile(path) : nullptr; });
    return doc;
}

bool CWinApp::SaveAllModified() { return !m_pDocManager || m_pDocManager->SaveAllModified(); }

void CWinApp::CloseAllDocuments()
{
    if (m_pDocManager)
        m_pDocManager->CloseAllDocuments();
}

QPrinter* CWinApp::GetPrinter()
{
    // Created on first use and then kept, so both setup dialogs work on the same printer object
    // and its settings last as long as the application object.
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_pPrinter.get();
}

// ----- commands -----

void CWinApp::OnFileNew()
{
    if (m_pDocManager)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    if (m_pDocManager)
        m_pDocManager->OnFileOpen();
}

void CWinApp::OnFilePrintSetup()
{
    // The toolkit's dialog needs a printer; without one our own sets up the paper of PDF output.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        CPrintSetupDialog dialog(*GetPrinter(), m_pMainWnd);
        dialog.exec();
        return;
    }
    QPageSetupDialog dialog(GetPrinter(), m_pMainWnd);
    dialog.exec();
}

void CWinApp::OnAppExit()
{
    // This only asks the window to close; its close event can still refuse.
    if (m_pMainWnd)
        m_pMainWnd->close();
}

void CWinApp::OnOpenRecentFile(unsigned nID)
{
    if (!m_pRecentFileList)
        return;
    // The subtraction is unsigned, and the cast turns an id just below the range into -1, which
    // the test rejects. ID_FILE_MRU_FILE1 + 2 gives index 2, which needs at least three entries.
    int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (index < 0 || index >= m_pRecentFileList->GetCount())
        return;
    // The path is copied because opening a file can reorder the list and change what a reference
    // into it would show.
    std::string path = (*m_pRecentFileList)[index];
    // A file that cannot be opened any more leaves the list.
    if (!OpenDocumentFile(path))
        m_pRecentFileList->Remove(index);
}
