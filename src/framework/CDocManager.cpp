#include "framework/CDocManager.h"

#include <QApplication>
#include <QMdiArea>
#include <QFileDialog>
#include <QFile>
#include <filesystem>
#include <string_view>
#include <vector>

#include "framework/CDocTemplate.h"
#include "framework/CDocumentHost.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "framework/Cp1252.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

CDocManager::FilePrompt g_prompt;

// "Quarn Files (*.qn)" and the all-files filter; on Linux "*.*" would hide files without a
// dot, so the all-files pattern is "*".
QString FilterOf(CDocTemplate* pTemplate)
{
    // The template's own filter goes first, so the dialog starts with it; without a template or a
    // filter name just the all-files entry remains.
    QStringList filters;
    if (pTemplate) {
        std::string name = pTemplate->GetDocString(CDocTemplate::filterName);
        if (!name.empty())
            filters << QN_FromCp1252(name);
    }
    QString all = QN_FromCp1252(QN_LoadString(IDS_FILTER_ALL_FILES));
    all.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
    filters << all;
    return filters.join(QStringLiteral(";;"));
}

}  // namespace

CDocManager::CDocManager() = default;
CDocManager::~CDocManager() = default;

void CDocManager::SetFilePrompt(FilePrompt prompt) { g_prompt = std::move(prompt); }

std::string CDocManager::FullPath(const std::string& path)
{
    // Worked on as the file system's bytes: a name that is no valid UTF-8 stays the same name.
    if (path.empty())
        return path;
    std::string full = path;
    if (full.front() != '/') {
        std::error_code ec;
        std::string folder = std::filesystem::current_path(ec).string();
        full = (ec ? std::string() : folder) + "/" + full;
    }
    // Cleaned: no "." or ".." components, no doubled or trailing slash.
    std::vector<std::string_view> parts;
    std::string_view rest(full);
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (std::string_view part : parts) {
        out += '/';
        out += part;
    }
    return out.empty() ? "/" : out;
}

void CDocManager::AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate)
{
    m_templates.push_back(std::move(pTemplate));
}

void CDocManager::OnFileNew()
{
    if (m_templates.empty())
        return;
    m_templates.front()->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    std::string fileName;
    if (!DoPromptFileName(fileName, true, m_templates.empty() ? nullptr : m_templates.front().get()))
        return;
    if (CWinApp* app = AfxGetApp())
        app->OpenDocumentFile(fileName);
    else
        OpenDocumentFile(fileName);
}

CDocument* CDocManager::OpenDocumentFile(const std::string& path)
{
    if (m_templates.empty() || path.empty())
        return nullptr;
    std::string full = FullPath(path);
    // The whole list is searched before anything is opened, so a file held by a later template is
    // found too.
    for (const auto& t : m_templates) {
        if (CDocumentHost* open = t->FindByPath(full)) {
            // Open already: bring its first window to the front.
            std::vector<CMDIChildWnd*> frames = open->GetFrames();
            if (!frames.empty()) {
                if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
                    app->m_pMainWnd->GetMdiArea()->setActiveSubWindow(frames.front());
            }
            return open->GetDocument();
        }
    }
    return m_templates.front()->OpenDocumentFile(&full);
}

bool CDocManager::DoPromptFileName(std::string& fileName, bool bOpenFileDialog, CDocTemplate* pTemplate)
{
    QString filter = FilterOf(pTemplate);
    if (g_prompt)
        return g_prompt(fileName, bOpenFileDialog, filter);

    CWinApp* app = AfxGetApp();
    QFileDialog dialog(app ? app->m_pMainWnd : nullptr);
    dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    if (bOpenFileDialog) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (pTemplate) {
            std::string ext = pTemplate->GetDocString(CDocTemplate::filterExt);
            if (ext.size() > 1 && ext[0] == '.')
                dialog.setDefaultSuffix(QString::fromStdString(ext.substr(1)).toLower());
        }
        if (!fileName.empty())
            dialog.selectFile(QFile::decodeName(fileName.c_str()));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
    return true;
}

bool CDocManager::SaveAllModified()
{
    // The first refusal ends the loop, so later templates are not asked. With no templates the
    // answer is true.
    for (const auto& t : m_templates)
        if (!t->SaveAllModified())
            return false;
    return true;
}

void CDocManager::CloseAllDocuments()
{
    for (const auto& t : m_templates)
        t->CloseAllDocuments();
}

size_t CDocManager::GetOpenDocumentCount() const
{
    size_t n = 0;
    for (const auto& t : m_templates)
        n += t->GetDocuments().size();
    return n;
}
