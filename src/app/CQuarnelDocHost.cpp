/*
 * Passes two menu commands of a diagram window on to its document, which does the work.
 */
#include "app/CQuarnelDocHost.h"

#include "model/CQuarnelDoc.h"
#include "resources/QN_ResourceIds.h"

const CCommandMap& CQuarnelDocHost::GetThisCommandMap()
{
    static const CCommandMap map{&CDocumentHost::GetThisCommandMap(), "CQuarnelDoc", {
        CommandHandler(ID_FILE_PAGE_SETUP, &CQuarnelDocHost::OnFilePageSetup, "CQuarnelDoc::OnFilePageSetup"),
        CommandHandler(ID_LAYOUT_SETTINGS, &CQuarnelDocHost::OnLayoutSettings, "CQuarnelDoc::OnLayoutSettings"),
    }};
    return map;
}

// Gives null for a document of another class; both handlers test for that and then do nothing.
CQuarnelDoc* CQuarnelDocHost::GetQuarnelDoc() const { return DynamicDowncast<CQuarnelDoc>(GetDocument()); }

void CQuarnelDocHost::OnFilePageSetup()
{
    if (CQuarnelDoc* doc = GetQuarnelDoc())
        doc->OnFilePageSetup();
}

void CQuarnelDocHost::OnLayoutSettings()
{
    if (CQuarnelDoc* doc = GetQuarnelDoc())
        doc->OnLayoutSettings();
}
