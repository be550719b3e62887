// CDocTemplate: how one kind of document is shown. It names the document class (with the host
// class that carries the document's commands), the child frame class and the view class, and
// holds the document strings of its resource ("\nQuarn\nQuarn\nQuarn Files (*.qn)\n.QN\n...":
// window title, document name, new-file name, filter name, filter extension, file type id and
// type name). It makes the documents of its kind with their frames and views, titles new ones
// Quarn1, Quarn2, ..., and keeps the open ones. Replacing a view class means naming another
// one here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/CCmdTarget.h"

class CDocument;
class CDocumentHost;
class CDocTemplate;
class CMDIChildWnd;
class CView;

// A class the template creates: its name, a factory and (for frames, views and document
// hosts) its command map, so that a table of all handlers can be made without any window.
template <class Base>
struct CClassInfo
{
    const char* name = "";
    Base* (*create)() = nullptr;
    const CCommandMap* commands = nullptr;

    template <class T>
    static CClassInfo Of(const char* className)
    {
        return {className, []() -> Base* { return new T; }, &T::GetThisCommandMap()};
    }
};

struct CDocClassInfo
{
    const char* name = "";
    CDocument* (*createDocument)() = nullptr;
    CDocumentHost* (*createHost)(std::unique_ptr<CDocument>, CDocTemplate*) = nullptr;
    const CCommandMap* hostCommands = nullptr;

    template <class Doc, class Host>
    static CDocClassInfo Of(const char* className)
    {
        return {className, []() -> CDocument* { return new Doc; },
                [](std::unique_ptr<CDocument> doc, CDocTemplate* t) -> CDocumentHost* {
                    return new Host(std::move(doc), t);
                },
                &Host::GetThisCommandMap()};
    }
};

class CDocTemplate
{
public:
    enum DocStringIndex
    {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };

    CDocTemplate(unsigned nIDResource, CDocClassInfo docClass, CClassInfo<CMDIChildWnd> frameClass,
                 CClassInfo<CView> viewClass);
    ~CDocTemplate();
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    unsigned GetResourceId() const { return m_nIDResource; }
    std::string GetDocString(DocStringIndex index) const;
    const CDocClassInfo& GetDocClass() const { return m_docClass; }
    const CClassInfo<CMDIChildWnd>& GetFrameClass() const { return m_frameClass; }
    const CClassInfo<CView>& GetViewClass() const { return m_viewClass; }

    // A new document (no path) or the file at the path, with its frame and view, shown and
    // active; none when it could not be made (the document's own steps report why). The
    // document and its frame are then gone again.
    CDocument* OpenDocumentFile(const std::string* pPath, bool bMakeVisible = true);
    // A further frame with its first view for an open document.
    CMDIChildWnd* CreateNewFrame(CDocumentHost* pHost);
    // Initial updates of the frame's views, then the frame is shown and activated.
    void InitialUpdateFrame(CMDIChildWnd* pFrame, CDocumentHost* pHost, bool bMakeVisible = true);

    std::vector<CDocumentHost*> GetDocuments() const;
    CDocumentHost* FindHost(const CDocument* pDocument) const;
    // The open document whose path is that file, or none.
    CDocumentHost* FindByPath(const std::string& path) const;
    // Deletes the host and its document (its frames must be gone).
    void RemoveDocument(CDocumentHost* pHost);
    bool SaveAllModified();
    void CloseAllDocuments();

private:
    CDocumentHost* CreateNewDocument();

    unsigned m_nIDResource;
    CDocClassInfo m_docClass;
    CClassInfo<CMDIChildWnd> m_frameClass;
    CClassInfo<CView> m_viewClass;
    std::vector<std::unique_ptr<CDocumentHost>> m_docs;
    unsigned m_nUntitledCount = 0;
};
