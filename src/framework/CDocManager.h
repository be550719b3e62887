// CDocManager: the application's document templates and the commands that are not yet about
// one document: File > New, File > Open (and opening by path: the command line, a recent
// file, a drop, a request from another instance), the file-name prompts, and saving or
// closing every document at the end.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDocTemplate;
class CDocument;

class CDocManager
{
public:
    CDocManager();
    ~CDocManager();

    void AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>>& GetTemplates() const { return m_templates; }

    void OnFileNew();
    void OnFileOpen();
    // Opens the file as a diagram; a file that is open already only gets its window activated.
    CDocument* OpenDocumentFile(const std::string& path);
    // Asks for a file name to open or to save under; false when the user cancels.
    bool DoPromptFileName(std::string& fileName, bool bOpenFileDialog, CDocTemplate* pTemplate);

    bool SaveAllModified();
    void CloseAllDocuments();
    size_t GetOpenDocumentCount() const;

    // Replaces the file dialog (tests): gets the proposed name, open or save, and the Qt
    // filter; returns false for cancel.
    using FilePrompt = std::function<bool(std::string& fileName, bool bOpen, const QString& filter)>;
    static void SetFilePrompt(FilePrompt prompt);

    // The absolute, cleaned form of a path, as documents keep it.
    static std::string FullPath(const std::string& path);

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
};
