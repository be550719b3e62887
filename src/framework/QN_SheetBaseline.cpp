/*
 * Detects a change by comparing serialized bytes, so whatever Serialize writes counts and nothing
 * else does. Take supplies the record that MarkIfChanged compares with; a later Take replaces it.
 */
#include "framework/QN_SheetBaseline.h"

#include "framework/CDocManager.h"
#include "framework/CDocTemplate.h"
#include "framework/CDocumentHost.h"
#include "framework/CWinApp.h"
#include "model/CArchive.h"
#include "model/CQuarnelDoc.h"

namespace {

// The open diagram whose own settings or page setup pPart is, or none.
CQuarnelDoc* FindDiagramOwning(const CObject* pPart)
{
    // The match is by address: pPart must be the diagram's own member, as a copy finds no owner.
    // Without an application or document manager the result is null too.
    CWinApp* app = AfxGetApp();
    if (CDocManager* manager = app ? app->GetDocManager() : nullptr)
        for (const auto& templ : manager->GetTemplates())
            for (CDocumentHost* host : templ->GetDocuments())
                if (auto* doc = DynamicDowncast<CQuarnelDoc>(host->GetDocument()))
                    if (pPart == &doc->m_Properties || pPart == &doc->m_PageInfo)
                        return doc;
    return nullptr;
}

}  // namespace

std::vector<uint8_t> QN_SheetBaseline::StoredRecord(CObject& object)
{
    std::vector<uint8_t> record;
    CArchive ar(&record);
    object.Serialize(ar);
    return record;
}

void QN_SheetBaseline::Take(CObject& untouched)
{
    m_record = StoredRecord(untouched);
    m_bTaken = true;
}

bool QN_SheetBaseline::MarkIfChanged(CObject& stored) const
{
    if (m_bTaken && StoredRecord(stored) == m_record)
        return false;
    // An object that no open diagram owns still reports its change; only the marking is skipped.
    if (CQuarnelDoc* doc = FindDiagramOwning(&stored))
        doc->SetModifiedFlag();
    return true;
}
