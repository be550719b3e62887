// The document base of the program's document/view structure, without any GUI: title,
// path, modified flag and the link to the document's views. The GUI framework attaches an
// implementation of CDocumentViews when it makes views for a document; a document without
// views (tests, the bench tool) simply notifies nobody.
//
// Implemented in model/CDocument.cpp; opening and saving a file (OnOpenDocument,
// OnSaveDocument) in model/CDocumentFile.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/CObject.h"

class CView;  // a view of the GUI framework; the core only passes it through

class CDocumentViews
{
public:
    virtual ~CDocumentViews() = default;
    virtual void UpdateAllViews(CView* pSender, long lHint, CObject* pHint) = 0;
};

// Writes a diagram's bytes that could not be kept otherwise to a new file of the user's own,
// "recovered-<16 random hex digits>-NAME" in the state folder ($XDG_STATE_HOME/Varnix, by
// default ~/.local/state/Varnix) or else in the private temporary folder, synced to disk; no
// later save removes it. Its path, or empty with the errno of the failure in err.
// Implemented in model/CDocumentFile.cpp.
std::string QN_WriteRecoveryFile(const std::string& name, const std::vector<uint8_t>& bytes, int& err);

class CDocument : public CObject
{
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // The framework's steps: a new document empties the contents and clears path and
    // modified flag; open reads the file through Serialize; save writes it through a
    // temporary file beside the target.
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const std::string& path);
    virtual bool OnSaveDocument(const std::string& path);
    virtual void DeleteContents() {}

    // Around one command of the user's (AfxRunCommand): the document notes where it stands,
    // and when the command failed (ran out of memory) it goes back there. Calls nest; an
    // EndCommand without its BeginCommand (a document made by the command) does nothing.
    // EndCommand answers what the out-of-memory message should say besides (empty: nothing).
    virtual void BeginCommand() {}
    virtual std::string EndCommand(bool /*bFailed*/) { return std::string(); }

    virtual bool IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(bool bModified = true) { m_bModified = bModified; }

    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title) { m_strTitle = title; }
    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& path);

    void UpdateAllViews(CView* pSender, long lHint = 0, CObject* pHint = nullptr);
    void SetViews(CDocumentViews* pViews) { m_pViews = pViews; }
    CDocumentViews* GetViews() const { return m_pViews; }

private:
    std::string m_strTitle;
    std::string m_strPathName;
    bool m_bModified = false;
    CDocumentViews* m_pViews = nullptr;
};
