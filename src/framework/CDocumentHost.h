// CDocumentHost: the GUI side of one open document. The core's CDocument knows nothing of
// windows; its host owns it while it is open, keeps the list of its views (and so its frames),
// forwards UpdateAllViews to them, and carries the file commands that act on one document:
// File > Save, Save As and Close, with the "Save changes to %1?" question. It is the second
// target on the command route, after the active view; a program adds its document's own
// commands by deriving a host with its own command map.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/CCmdTarget.h"
#include "model/CDocument.h"

class CDocTemplate;
class CMDIChildWnd;
class CView;

class CDocumentHost : public CCmdTarget, public CDocumentViews
{
    DECLARE_COMMAND_MAP()
public:
    CDocumentHost(std::unique_ptr<CDocument> pDocument, CDocTemplate* pTemplate);
    ~CDocumentHost() override;
    CDocumentHost(const CDocumentHost&) = delete;
    CDocumentHost& operator=(const CDocumentHost&) = delete;

    CDocument* GetDocument() const { return m_pDocument.get(); }
    CDocTemplate* GetDocTemplate() const { return m_pTemplate; }

    // ----- views and frames -----
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    const std::vector<CView*>& GetViews() const { return m_views; }
    // The distinct frames of the views, in the order their first view joined.
    std::vector<CMDIChildWnd*> GetFrames() const;
    // Every view but the sender gets OnUpdate.
    void UpdateAllViews(CView* pSender, long lHint, CObject* pHint) override;
    // Frame captions: the title, with ":n" on each frame when there are several.
    void UpdateFrameCounts();

    // ----- the framework's document steps -----
    // The title and path after a successful open or save as; adds the path to the recent files.
    void SetPathName(const std::string& path, bool bAddToRecent = true);
    // Save under the document's path, or ask for one.
    bool DoFileSave();
    // Save under the path, or ask for a name when there is none; with bReplace the document
    // takes the new path and title.
    bool DoSave(const std::string* pPath, bool bReplace = true);
    // A modified document asks "Save changes to %1?": Yes saves, No goes on, Cancel stops
    // (false; also when saving failed).
    bool SaveModified();
    // May the frame close? Only the document's last frame asks the question.
    bool CanCloseFrame(CMDIChildWnd* pFrame);
    // Closes every frame of the document, empties it and lets its template delete it (and so
    // this host). Nothing may use the host afterwards.
    void OnCloseDocument();
    // A frame went away (its views already gone); the document closes with its last one.
    void OnFrameDestroyed();

    // ----- commands -----
    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();

private:
    std::unique_ptr<CDocument> m_pDocument;
    CDocTemplate* m_pTemplate;
    std::vector<CView*> m_views;
    bool m_bClosing = false;
};
