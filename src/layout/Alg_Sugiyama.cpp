#include "layout/Alg_Sugiyama.h"

#include <vector>

#include "layout/Alg_MergeRelations.h"
#include "layout/QN_StageTimes.h"
#include "model/CQuarnelDoc.h"

IMPLEMENT_DYNAMIC(Alg_Sugiyama, Alg_Base)

void Alg_Sugiyama::Run()
{
    CQuarnelDoc& doc = *m_pDoc;

    // The strata in node-list order, taken before any of them moves.
    std::vector<QNCStratum*> strata;
    for (QNCObject* p : doc.m_lstNodes)
        if (QNCStratum* s = dynamic_cast<QNCStratum*>(p))
            strata.push_back(s);

    {
        QN_StageTimer t(m_pTimes, "levels");
        AssignLevels();
    }
    {
        QN_StageTimer t(m_pTimes, "paths");
        doc.FillLayoutPaths(strata);
    }
    if (doc.m_Properties.m_bMergeRelations) {
        QN_StageTimer t(m_pTimes, "merge");
        Alg_MergeRelations merge(&doc);
        merge.Run();
    }
    {
        QN_StageTimer t(m_pTimes, "crossings");
        ReduceCrossings();
    }
    {
        QN_StageTimer t(m_pTimes, "placement");
        PlaceHorizontally();
    }
}
