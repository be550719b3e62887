#include "layout/Alg_Sugiyama.h"

#include <vector>

#include "layout/Alg_MergeRelations.h"
#include "layout/QN_LayeredView.h"
#include "layout/QN_StageTimes.h"
#include "model/CQuarnelDoc.h"

IMPLEMENT_DYNAMIC(Alg_Sugiyama, Alg_Base)

Alg_Sugiyama::Alg_Sugiyama(CQuarnelDoc* pDoc) : Alg_Base(pDoc) {}

Alg_Sugiyama::~Alg_Sugiyama() = default;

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
    // Both passes run on one view of the layered graph, written back once at the end; with
    // neither of them asked for there is nothing to view.
    m_pView.reset();
    if (EffectiveCrossingPasses(doc.m_Properties) < 1 && EffectiveHorzPlacement(doc.m_Properties) <= 0)
        return;
    {
        QN_StageTimer t(m_pTimes, "crossings");
        // The passes read no positions: the view takes them after the passes.
        m_pView = std::make_unique<QN_LayeredView>(doc, QN_LayeredView::Positions::Later);
        ReduceCrossings(*m_pView);
    }
    {
        QN_StageTimer t(m_pTimes, "placement");
        PlaceHorizontally(*m_pView);
        m_pView->WriteBack();
    }
}
