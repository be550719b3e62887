// Relation paths: a relation is drawn from its upper stratum down to its lower one through a
// bend node on every level in between, as a chain of segments. Segments and bend nodes may be
// shared by merged relations, so clearing a path deletes only what no other relation uses.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "editing/Cmd_Commands.h"
#include "editing/OperationHelpers.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_AppDefaults.h"
#include "model/QN_LevelRows.h"

using namespace qn_ops;

namespace {

constexpr unsigned IDS_SAME_LEVEL_NOT_NEIGHBOURS = 40025;

// Adds a new segment from pEndA to pEndB to the diagram, carrying the relation, as the next
// entry of the relation's path; every step recorded.
QNCSubRelation* AddSegment(CQuarnelDoc& doc, QNCRelation* pRelation, QNCObject* pEndA, QNCObject* pEndB)
{
    auto* pSub = new QNCSubRelation(pEndA, pEndB);
    doc.SubRelationListAdd(pSub);
    doc.RecordNew([&] { return new Cmd_SubRelation(pSub, Cmd_SubRelation::Created); });
    pSub->m_aRelations.push_back(pRelation);
    doc.RecordNew([&] { return new Cmd_ModifySubRelation(pSub, Cmd_ModifySubRelation::RelationAdded, pRelation); });
    pRelation->m_aSubRelations.push_back(pSub);
    doc.RecordNew([&] { return new Cmd_ModifyRelation(pRelation, Cmd_ModifyRelation::SubAdded, pSub, nullptr); });
    return pSub;
}

void AddPathDummy(CQuarnelDoc& doc, QNCRelation* pRelation, QNCDummy* pDummy)
{
    pRelation->m_aDummies.push_back(pDummy);
    doc.RecordNew([&] { return new Cmd_ModifyRelation(pRelation, Cmd_ModifyRelation::DummyAdded, pDummy, nullptr); });
}

void LinkDummy(CQuarnelDoc& doc, QNCDummy* pDummy, QNCSubRelation* pSub)
{
    pDummy->m_aSubRelations.push_back(pSub);
    doc.RecordNew([&] { return new Cmd_ModifyDummy(pDummy, Cmd_ModifyDummy::SubAdded, pSub); });
}

}  // namespace

bool CQuarnelDoc::ClearRelation(QNCRelation* pRelation)
{
    Transaction t(*this, IDS_UNDO_CLEAR_RELATION);
    // One command for the whole path; it takes the path apart from its bottom up, and undo puts
    // it back from the top down, as it was. An empty path records nothing.
    auto pClear = std::make_unique<Cmd_ClearPath>(pRelation);
    if (!pClear->IsEmpty()) {
        pClear->ClearNew(this);
        if (m_bRecordUndo || m_bAutoRecalcTracks) {
            Cmd_ClearPath* p = pClear.release();
            try {
                RecordCommand(p, QN_EXEC_NEW);
            } catch (...) {
                // Not recorded, so no roll-back would find it: the path goes back now.
                p->Execute(this, QN_EXEC_UNDO);
                delete p;
                throw;
            }
        } else {
            // The layout: as RecordRemoval, the elements taken out are freed at once.
            ClearRedo();
            NoteUnrecordedChange();
            pClear.release()->Release(this, QN_RELEASE_UNRECORDED);
        }
    }
    t.Commit();
    return true;
}

bool CQuarnelDoc::ClearAllRelations(QNCStratum* pStratum)
{
    Transaction t(*this, IDS_UNDO_CLEAR_ALL_RELATIONS);
    // Clearing a path leaves the strata's relation arrays as they are.
    for (const std::vector<QNCRelation*>* relations : {&pStratum->m_aInRelations, &pStratum->m_aOutRelations})
        for (QNCRelation* r : *relations)
            if (!ClearRelation(r))
                return t.Abort(), false;
    t.Commit();
    return true;
}

bool CQuarnelDoc::FillRelation(QNCRelation* pRelation)
{
    TrackFlagOff flag(*this);
    Transaction t(*this, IDS_UNDO_FILL_RELATION);
    // A path is built only where there is none: building over one would orphan its segments.
    if (!pRelation->m_aSubRelations.empty() || !pRelation->m_aDummies.empty() || !pRelation->m_pFrom ||
        !pRelation->m_pTo)
        return flag.Restore(), t.Abort(), false;

    QNCStratum* U = pRelation->m_pFrom;
    QNCStratum* W = pRelation->m_pTo;
    if (U->m_nLevel > W->m_nLevel)
        std::swap(U, W);

    if (U->m_nLevel != W->m_nLevel) {
        const int n = W->m_nLevel - U->m_nLevel;
        const int nColumn = W->m_nPosition + W->GetWidth() / 2;
        QNCObject* P = U;
        for (int i = 0; i < n; ++i) {
            QNCObject* N = W;
            if (i < n - 1) {
                N = CreateDummy({U->m_nLevel + 1 + i, nColumn});
                if (!N)
                    return flag.Restore(), t.Abort(), false;
            }
            QNCSubRelation* pSub = AddSegment(*this, pRelation, P, N);
            auto* pUpperDummy = DynamicDowncast<QNCDummy>(P);
            auto* pLowerDummy = DynamicDowncast<QNCDummy>(N);
            if (pLowerDummy)
                AddPathDummy(*this, pRelation, pLowerDummy);
            if (pUpperDummy)
                LinkDummy(*this, pUpperDummy, pSub);
            if (pLowerDummy)
                LinkDummy(*this, pLowerDummy, pSub);
            P = N;
        }
        flag.Restore();
        if (flag.WasOn())
            RecalcGaps(*this, U->m_nLevel, W->m_nLevel);
        t.Commit();
        return true;
    }

    // Both strata on one level.
    QNCStratum* pLeft = pRelation->m_pFrom;
    QNCStratum* pRight = pRelation->m_pTo;
    if (pRight->m_nPosition < pLeft->m_nPosition)
        std::swap(pLeft, pRight);
    const bool bNeighbours = pLeft->m_posNode && std::next(*pLeft->m_posNode) != m_lstNodes.end() &&
                             *std::next(*pLeft->m_posNode) == pRight;
    if (bNeighbours) {
        AddSegment(*this, pRelation, pRelation->m_pFrom, pRelation->m_pTo);
        flag.Restore();
        t.Commit();
        return true;
    }
    if (!QN_Defaults().m_bImport) {
        const std::string inserts[2] = {pRelation->m_pFrom->GetLabel(-1), pRelation->m_pTo->GetLabel(-1)};
        SetError(QN_ERR_PLACEMENT, IDS_SAME_LEVEL_NOT_NEIGHBOURS, inserts, 2);
        return flag.Restore(), t.Abort(), false;
    }

    // While a text dataset is read: down to a bend node one level below and back up.
    const int nLevel = U->m_nLevel;
    if (nLevel + 1 >= m_nLevels)
        SetExtent(m_nWidth, nLevel + 2);
    QNCDummy* D = CreateDummy({nLevel + 1, pRelation->m_pTo->m_nPosition});
    if (!D)
        return flag.Restore(), t.Abort(), false;
    QNCSubRelation* pDown = AddSegment(*this, pRelation, pRelation->m_pFrom, D);
    AddPathDummy(*this, pRelation, D);
    LinkDummy(*this, D, pDown);
    QNCSubRelation* pUp = AddSegment(*this, pRelation, D, pRelation->m_pTo);
    LinkDummy(*this, D, pUp);
    flag.Restore();
    if (flag.WasOn()) {
        RecalcLevelTracks(nLevel);
        if (nLevel + 1 < m_nLevels - 2)
            RecalcLevelTracks(nLevel + 1);
    }
    t.Commit();
    return true;
}

bool CQuarnelDoc::FillAllRelations(QNCStratum* pStratum)
{
    Transaction t(*this, IDS_UNDO_FILL_ALL_RELATIONS);
    std::vector<QNCRelation*> relations = pStratum->m_aInRelations;
    relations.insert(relations.end(), pStratum->m_aOutRelations.begin(), pStratum->m_aOutRelations.end());
    for (QNCRelation* r : relations)
        if (!FillRelation(r))
            return t.Abort(), false;
    t.Commit();
    return true;
}

namespace {

// The paths of the layout on level rows: FillRelation's steps for a diagram with undo
// recording and track recalculation off, every path empty and every node pushable. What is
// not written to the elements at once (positions, the node list) waits in the rows.
class LayoutPathBuilder
{
public:
    // The builder enters its new elements into the element map itself, a batch at a time
    // (the document leaves the map alone meanwhile).
    LayoutPathBuilder(CQuarnelDoc& doc, QN_ElementMap& map) : m_doc(doc), m_map(map) {}

    // False when the paths cannot be made on rows, or when, without bOnRows, there are too few
    // bend nodes for the rows to pay: walking along a level costs about its width for each
    // new bend node, the rows a constant for every node, which pays from about 16 bend nodes
    // per level on.
    bool Start(const std::vector<QNCStratum*>& strata, bool bOnRows)
    {
        size_t nElements = 0;   // the bend nodes and segments to come (at most 3 for a same-level pair)
        size_t nBendNodes = 0;
        for (const QNCStratum* s : strata)
            for (const QNCRelation* r : s->m_aOutRelations) {
                if (!r->m_aSubRelations.empty() || !r->m_aDummies.empty() ||
                    (r->m_pFrom && !r->m_pFrom->m_posNode) || (r->m_pTo && !r->m_pTo->m_posNode))
                    return false;
                if (!r->m_pFrom || !r->m_pTo)
                    continue;
                const int64_t nApart = std::abs(int64_t(r->m_pTo->m_nLevel) - r->m_pFrom->m_nLevel);
                nElements += nApart > 0 ? static_cast<size_t>(2 * nApart - 1) : 3;
                nBendNodes += nApart > 0 ? static_cast<size_t>(nApart - 1) : 1;
                m_bLevelsApart &= nApart > 0;
            }
        const auto nLevelsWithNodes = std::count_if(m_doc.m_aLevelIndex.begin(), m_doc.m_aLevelIndex.end(),
                                                    [](const QN_LevelRange& range) { return !range.IsEmpty(); });
        if (!bOnRows && nBendNodes <= 16 * static_cast<size_t>(nLevelsWithNodes))
            return false;
        if (!m_rows.Build(m_doc, nBendNodes))
            return false;
        m_doc.ReserveElements(nElements);
        return true;
    }

    // True when every relation joins two strata on different levels.
    bool LevelsApart() const { return m_bLevelsApart; }

    // The paths when every relation joins two levels: a level's bend nodes then depend only on
    // the insertions into that level before them and on the columns of their relations, which
    // the levels below settle. So the paths are made in relation order first, and the places
    // are found afterwards level by level from the bottom up, each row handled in one go.
    void FillApart(const std::vector<QNCStratum*>& strata)
    {
        // A relation has one event on every level below its upper stratum down to its lower
        // one: the events of all levels in one array, level by level, each level's in
        // relation order. An event is the relation's number, its top bit set for the lower
        // stratum, whose column the relation takes, clear for a bend node to place (4 bytes an
        // event). The bend nodes take their row handles as they are placed.
        const size_t nLevels = static_cast<size_t>(m_doc.m_nLevels);
        std::vector<int64_t> change(nLevels + 1, 0);  // how a level's count differs from the one's above
        std::vector<uint32_t> lowerEnds(nLevels, 0);  // per level, the relations ending on it
        std::vector<int> lower;  // per relation, its lower stratum's row handle
        size_t nRelations = 0;
        for (const QNCStratum* s : strata)
            for (QNCRelation* pRelation : s->m_aOutRelations) {
                if (!pRelation->m_pFrom || !pRelation->m_pTo)
                    continue;
                auto [U, W] = UpperAndLower(pRelation);
                ++change[static_cast<size_t>(U->m_nLevel) + 1];
                --change[static_cast<size_t>(W->m_nLevel) + 1];
                ++lowerEnds[static_cast<size_t>(W->m_nLevel)];
                lower.push_back(m_rows.HandleOf(W));
                ++nRelations;
            }
        std::vector<size_t> start(nLevels + 1, 0);  // where each level's events begin
        int64_t nCount = 0;
        for (size_t L = 0; L < nLevels; ++L) {
            nCount += change[L];
            start[L + 1] = start[L] + static_cast<size_t>(nCount);
        }
        // The bend nodes are placed from the bottom level up: where each level's begin among
        // them.
        m_aBendStart.assign(nLevels, 0);
        for (size_t L = nLevels, nBend = 0; L-- > 0;) {
            m_aBendStart[L] = nBend;
            nBend += start[L + 1] - start[L] - lowerEnds[L];
        }
        std::vector<uint32_t>().swap(lowerEnds);
        const size_t nEvents = start[nLevels];
        std::vector<size_t> next(start.begin(), start.end() - 1);
        constexpr uint32_t kColumn = uint32_t(1) << 31;
        std::vector<uint32_t> events(nEvents);
        auto addEvent = [&](size_t nLevel, uint32_t relation, bool bColumn) {
            events[next[nLevel]++] = relation | (bColumn ? kColumn : 0);
        };
        std::vector<int32_t> columns(nRelations);
        uint32_t k = 0;
        for (QNCStratum* s : strata)
            for (size_t i = 0; i < s->m_aOutRelations.size(); ++i) {
                QNCRelation* pRelation = s->m_aOutRelations[i];
                if (!pRelation->m_pFrom || !pRelation->m_pTo)
                    continue;
                auto [U, W] = UpperAndLower(pRelation);
                addEvent(static_cast<size_t>(W->m_nLevel), k, true);
                // The path's arrays take their final size at once; a bend node has 2 segments.
                const size_t nSegments = static_cast<size_t>(W->m_nLevel - U->m_nLevel);
                pRelation->m_aSubRelations.reserve(nSegments);
                pRelation->m_aDummies.reserve(nSegments - 1);
                QNCObject* P = U;
                for (int32_t nLevel = U->m_nLevel + 1; nLevel <= W->m_nLevel; ++nLevel) {
                    QNCObject* N = W;
                    if (nLevel < W->m_nLevel) {
                        auto* pDummy = new QNCDummy(nLevel, 0);
                        AddNew(pDummy);
                        pDummy->m_aSubRelations.reserve(2);
                        addEvent(static_cast<size_t>(nLevel), k, false);
                        N = pDummy;
                    }
                    Segment(pRelation, P, N);
                    P = N;
                }
                ++k;
            }
        for (size_t nLevel = nLevels; nLevel-- > 0;)
            for (size_t e = start[nLevel]; e < start[nLevel + 1]; ++e) {
                const uint32_t relation = events[e] & ~kColumn;
                if (events[e] & kColumn) {
                    const int h = lower[relation];
                    columns[relation] = static_cast<int32_t>(m_rows.Position(h)) + m_rows.Width(h) / 2;
                } else {
                    Place(m_rows.AddBendNode(), static_cast<int32_t>(nLevel), columns[relation]);
                }
            }
    }

    void Fill(QNCRelation* pRelation)
    {
        if (!pRelation->m_pFrom || !pRelation->m_pTo)
            return;
        auto [U, W] = UpperAndLower(pRelation);
        if (U->m_nLevel != W->m_nLevel) {
            const int n = W->m_nLevel - U->m_nLevel;
            const int nColumn = static_cast<int>(Position(W)) + W->GetWidth() / 2;
            QNCObject* P = U;
            for (int i = 0; i < n; ++i) {
                QNCObject* N = W;
                if (i < n - 1)
                    N = NewDummy(U->m_nLevel + 1 + i, nColumn);
                Segment(pRelation, P, N);
                P = N;
            }
            return;
        }
        QNCStratum* pLeft = pRelation->m_pFrom;
        QNCStratum* pRight = pRelation->m_pTo;
        if (Position(pRight) < Position(pLeft))
            std::swap(pLeft, pRight);
        if (m_rows.Next(m_rows.HandleOf(pLeft)) == m_rows.HandleOf(pRight)) {
            Segment(pRelation, pRelation->m_pFrom, pRelation->m_pTo);
            return;
        }
        if (!QN_Defaults().m_bImport) {
            const std::string inserts[2] = {pRelation->m_pFrom->GetLabel(-1), pRelation->m_pTo->GetLabel(-1)};
            m_doc.SetError(QN_ERR_PLACEMENT, IDS_SAME_LEVEL_NOT_NEIGHBOURS, inserts, 2);
            return;
        }
        const int nLevel = U->m_nLevel;
        if (nLevel + 1 >= m_doc.m_nLevels) {
            m_doc.SetExtent(m_doc.m_nWidth, nLevel + 2);
            m_rows.AddLevels(m_doc.m_nLevels);
        }
        QNCDummy* D = NewDummy(nLevel + 1, static_cast<int>(Position(pRelation->m_pTo)));
        Segment(pRelation, pRelation->m_pFrom, D);
        Segment(pRelation, D, pRelation->m_pTo);
    }

    // The strata are those the paths were made for, in the same order.
    void Finish(const std::vector<QNCStratum*>& strata)
    {
        // The bend nodes were made relation after relation, each path from its upper end down.
        // They took their row handles in that order, or (FillApart) level by level from the
        // bottom up, each level's in relation order.
        m_rows.WriteBack(m_doc, [&](std::span<QNCObject*> added) {
            std::vector<size_t> next(m_aBendStart);
            size_t k = 0;
            for (const QNCStratum* s : strata)
                for (QNCRelation* r : s->m_aOutRelations) {
                    if (next.empty()) {
                        for (QNCDummy* d : r->m_aDummies)
                            if (k < added.size())
                                added[k++] = d;
                        continue;
                    }
                    if (!r->m_pFrom || !r->m_pTo)
                        continue;
                    const size_t nUpper = static_cast<size_t>(UpperAndLower(r).first->m_nLevel);
                    for (size_t i = 0; i < r->m_aDummies.size(); ++i)
                        if (const size_t at = next[nUpper + 1 + i]++; at < added.size())
                            added[at] = r->m_aDummies[i];
                }
        });
        std::vector<size_t>().swap(m_aBendStart);
        FlushNew();
    }

private:
    int64_t Position(const QNCObject* p) const { return m_rows.Position(m_rows.HandleOf(p)); }

    // The upper and the lower stratum of a relation.
    static std::pair<QNCStratum*, QNCStratum*> UpperAndLower(QNCRelation* pRelation)
    {
        if (pRelation->m_pFrom->m_nLevel > pRelation->m_pTo->m_nLevel)
            return {pRelation->m_pTo, pRelation->m_pFrom};
        return {pRelation->m_pFrom, pRelation->m_pTo};
    }

    // CreateDummy at the place: on a row the insertion always succeeds.
    QNCDummy* NewDummy(int32_t nLevel, int32_t nPosition)
    {
        auto* pDummy = new QNCDummy(nLevel, nPosition);
        AddNew(pDummy);
        Place(m_rows.AddBendNode(), nLevel, nPosition);
        return pDummy;
    }

    // Places a new bend node as InsertNode places it; the extent keeps 50 free cells after it.
    // The bend node itself is not read or written here (a bend node has no width): its
    // position waits in the row until Finish writes every position.
    void Place(int nHandle, int32_t nLevel, int32_t nPosition)
    {
        const int64_t q = m_rows.Insert(nHandle, nLevel, nPosition);
        if (m_doc.m_nWidth < q + 50)
            m_doc.m_nWidth = static_cast<int32_t>(q + 50);
    }

    // The next segment of the path, from P down (or across) to N, linked as AddSegment,
    // AddPathDummy and LinkDummy link it.
    void Segment(QNCRelation* pRelation, QNCObject* P, QNCObject* N)
    {
        auto* pSub = new QNCSubRelation(P, N);
        m_doc.SubRelationListAdd(pSub);
        AddNew(pSub);
        pSub->m_aRelations.push_back(pRelation);
        pRelation->m_aSubRelations.push_back(pSub);
        auto* pUpperDummy = DynamicDowncast<QNCDummy>(P);
        auto* pLowerDummy = DynamicDowncast<QNCDummy>(N);
        if (pLowerDummy)
            pRelation->m_aDummies.push_back(pLowerDummy);
        if (pUpperDummy)
            pUpperDummy->m_aSubRelations.push_back(pSub);
        if (pLowerDummy)
            pLowerDummy->m_aSubRelations.push_back(pSub);
    }

    // A new element for the map; a full batch goes in.
    template <class T>
    void AddNew(T* p)
    {
        m_aNew.push_back(CQuarnelDoc::MapValue(p));
        if (m_aNew.size() >= kBatch)
            FlushNew();
    }
    void FlushNew()
    {
        m_map.InsertMany(m_aNew);
        m_aNew.clear();
    }
    static constexpr size_t kBatch = size_t(1) << 18;

    CQuarnelDoc& m_doc;
    QN_ElementMap& m_map;
    QN_LevelRows m_rows;
    std::vector<QN_ElementMap::Value> m_aNew;
    bool m_bLevelsApart = true;
    std::vector<size_t> m_aBendStart;  // after FillApart, per level where its bend nodes' handles begin
};

}  // namespace

void CQuarnelDoc::FillLayoutPaths(const std::vector<QNCStratum*>& strata, bool bOnRows)
{
    if (!m_bRecordUndo && !m_bAutoRecalcTracks) {
        LayoutPathBuilder builder(*this, m_mapElements);
        if (builder.Start(strata, bOnRows)) {
            // The builder enters the elements it makes into the map itself.
            struct DeferMap
            {
                bool& flag;
                const bool bWas;
                explicit DeferMap(bool& f) : flag(f), bWas(f) { flag = true; }
                ~DeferMap() { flag = bWas; }
            } defer(m_bDeferElementMap);
            if (builder.LevelsApart())
                builder.FillApart(strata);
            else
                for (QNCStratum* s : strata)
                    for (size_t i = 0; i < s->m_aOutRelations.size(); ++i)
                        builder.Fill(s->m_aOutRelations[i]);
            builder.Finish(strata);
            SetModifiedFlag(true);
            return;
        }
    }
    for (QNCStratum* s : strata)
        for (size_t i = 0; i < s->m_aOutRelations.size(); ++i) {
            QNCRelation* r = s->m_aOutRelations[i];
            // A path that cannot be built (with recording off nothing is rolled back) is
            // taken away again: the relation stays without a path rather than with one that
            // stops short of its earlier stratum.
            if (!FillRelation(r))
                ClearRelation(r);
        }
}
