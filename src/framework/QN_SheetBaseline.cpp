#include "framework/QN_SheetBaseline.h"

#include "app/CQuarnelApp.h"
#include "model/CArchive.h"
#include "model/CQuarnelDoc.h"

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
    if (CQuarnelApp* app = QN_GetApp())
        if (CQuarnelDoc* doc = app->FindDiagramOwning(&stored))
            doc->SetModifiedFlag();
    return true;
}
