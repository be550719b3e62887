// The document's data: construction, contents, extent, and the element lists with the map of
// the elements that are in the diagram.
#include "model/CQuarnelDoc.h"

#include <algorithm>
#include <new>

#include "model/QN_AppDefaults.h"
#include "model/QN_FlagScope.h"
#include "model/QN_UserInterface.h"

IMPLEMENT_SERIAL(CQuarnelDoc, CDocument, 1)

CQuarnelDoc::CQuarnelDoc() = default;

CQuarnelDoc::~CQuarnelDoc()
{
    // The framework empties the contents before it destroys a document; a document that was
    // never opened by it (tests, the bench tool) is emptied here.
    DeleteContents();
}

void CQuarnelDoc::DeleteContents()
{
    for (QNCObject* p : m_lstNodes)
        delete p;
    m_lstNodes.clear();
    for (QNCRelation* p : m_lstRelations)
        delete p;
    m_lstRelations.clear();
    // A segment leaves its intrusive list before it is freed: the list's links are in it.
    while (!m_lstSubRelations.empty()) {
        QNCSubRelation* p = m_lstSubRelations.front();
        m_lstSubRelations.pop_front();
        delete p;
    }
    for (QNCConRelation* p : m_lstConGroups)
        delete p;
    m_lstConGroups.clear();
    m_mapElements.Clear();
    for (QN_LevelRange& range : m_aLevelIndex)
        range = QN_LevelRange{};
    m_pError.reset();
    // Commands may still hold elements taken out of the diagram; they free them as they go.
    ClearUndo();
    ClearRedo();
    m_nTransactionDepth = 0;
    m_stratumOrder.Forget();
    MarkAllTracksStale();
}

void CQuarnelDoc::InitNewDiagram()
{
    const QN_AppDefaults& defaults = QN_Defaults();
    m_nWidth = defaults.m_nDefaultPositions;
    m_nLevels = defaults.m_nDefaultLevels;
    m_Properties = defaults.m_defaultProperties;
    m_aLevelHeight.assign(m_nLevels, m_Properties.m_nMinLevelHeight);
    m_aTrackCount.assign(m_nLevels, 0);
    m_aLevelIndex.assign(m_nLevels, QN_LevelRange{});
    m_stratumOrder.Forget();
    MarkAllTracksStale();
}

bool CQuarnelDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    InitNewDiagram();
    if (!QN_Defaults().m_bImport)
        return true;

    // File > Import: a new diagram read from a text dataset and laid out.
    QN_WaitCursor wait;
    QN_FlagScope tracksOff(m_bAutoRecalcTracks, false);
    std::string path;
    if (!PromptImportFileName(path))
        return false;
    const bool ok = ImportFile(path);
    tracksOff.Restore();
    if (!ok)
        return false;
    if (m_pError)
        ReportError(true);
    Generate();
    SetModifiedFlag(true);
    return true;
}

void CQuarnelDoc::AfterRead()
{
    // A reader that filled the lists through the list helpers has registered every element
    // already; one that did not gets positions and the element map rebuilt here.
    const size_t total = m_lstNodes.size() + m_lstRelations.size() + m_lstSubRelations.size() + m_lstConGroups.size();
    if (m_mapElements.Size() != total) {
        for (auto it = m_lstNodes.begin(); it != m_lstNodes.end(); ++it)
            (*it)->m_posNode = it;
        for (auto it = m_lstRelations.begin(); it != m_lstRelations.end(); ++it)
            (*it)->m_posRelation = it;
        for (QNCSubRelation* p : m_lstSubRelations)
            p->m_nListSeq = TakeSubRelationSeq();
        for (auto it = m_lstConGroups.begin(); it != m_lstConGroups.end(); ++it)
            (*it)->m_posGroup = it;
        RegisterAllElements();
    }
    RebuildLevelIndex();
    m_stratumOrder.Forget();
    MarkAllTracksStale();
    if (m_aTrackCount.empty()) {
        m_aTrackCount.assign(m_nLevels, 0);
        RecalcLevelTracks(-1);
    }
}

// ----- extent -----

bool CQuarnelDoc::SetExtent(int32_t nWidth, int32_t nLevels)
{
    if (nWidth < 0 || nLevels < 0)
        return false;
    if (nLevels < m_nLevels || nWidth < m_nWidth) {
        QN_Extent needed = ComputeNeededExtent();
        if (nLevels < needed.levels || nWidth < needed.width)
            return false;
    }
    const int32_t oldLevels = m_nLevels;
    m_nWidth = nWidth;
    m_nLevels = nLevels;
    m_aLevelHeight.resize(nLevels);
    m_aTrackCount.resize(nLevels);
    m_aLevelIndex.resize(nLevels);
    for (int32_t i = oldLevels; i < nLevels; ++i) {
        m_aLevelHeight[i] = m_Properties.m_nMinLevelHeight;
        m_aTrackCount[i] = 0;
        m_aLevelIndex[i] = QN_LevelRange{};
    }
    return true;
}

QN_Extent CQuarnelDoc::ComputeNeededExtent() const
{
    const QN_AppDefaults& defaults = QN_Defaults();
    QN_Extent e{defaults.m_nDefaultPositions, defaults.m_nDefaultLevels};
    // Each level's last node is two trips to memory (its list entry, then the node); asking for
    // the entries and nodes of the levels a few steps ahead lets those trips overlap.
    const int32_t nLevels = static_cast<int32_t>(m_aLevelIndex.size());
    auto entryOf = [&](int32_t level) -> const void* {
        const QN_LevelRange& r = m_aLevelIndex[level];
        return r.IsEmpty() ? nullptr : &**r.last;
    };
    for (int32_t level = 0; level < nLevels; ++level) {
        if (level + 16 < nLevels)
            if (const void* entry = entryOf(level + 16))
                __builtin_prefetch(entry);
        if (level + 8 < nLevels)
            if (const void* entry = entryOf(level + 8))
                __builtin_prefetch(*static_cast<QNCObject* const*>(entry));
        const QN_LevelRange& range = m_aLevelIndex[level];
        if (range.IsEmpty())
            continue;
        const QNCObject* last = **range.last;
        int64_t end = int64_t(last->m_nPosition) + last->GetWidth() + 50;
        e.width = static_cast<int32_t>(std::clamp<int64_t>(end, e.width, INT32_MAX));
        e.levels = std::max(e.levels, level + 5);
    }
    return e;
}

bool CQuarnelDoc::FitExtent()
{
    QN_Extent needed = ComputeNeededExtent();
    if (needed.width == m_nWidth && needed.levels == m_nLevels)
        return false;
    return SetExtent(needed.width, needed.levels);
}

// The import's prompt and reading: exchange/ImportFile.cpp.

// ----- command handlers -----

void CQuarnelDoc::OnFilePageSetup() { QN_UI().EditPageSetup(m_PageInfo); }

void CQuarnelDoc::OnLayoutSettings() { m_Properties.EditSettings(); }

// ----- element lists -----

void CQuarnelDoc::RegisterElement(QN_ElementMap::Value v)
{
    if (!m_bDeferElementMap)
        m_mapElements.Insert(v);
}

void CQuarnelDoc::RegisterAllElements()
{
    m_mapElements.Clear();
    m_mapElements.Reserve(m_lstNodes.size() + m_lstRelations.size() + m_lstSubRelations.size() + m_lstConGroups.size());
    for (QNCObject* p : m_lstNodes)
        m_mapElements.Insert(MapValue(p));
    for (QNCRelation* p : m_lstRelations)
        m_mapElements.Insert(MapValue(p));
    for (QNCSubRelation* p : m_lstSubRelations)
        m_mapElements.Insert(MapValue(p));
    for (QNCConRelation* p : m_lstConGroups)
        m_mapElements.Insert(MapValue(p));
}

void CQuarnelDoc::UnregisterElement(QN_ElementId* pElement) { m_mapElements.Erase(pElement); }

namespace {

// Inserts the element into its list, then registers it: out of memory, it is in neither (a
// roll-back would miss an element half in the diagram).
template <class List, class Register>
typename List::iterator InsertWhole(List& list, typename List::iterator before, typename List::value_type p,
                                    Register&& registerElement)
{
    auto pos = list.insert(before, p);
    try {
        registerElement();
    } catch (...) {
        list.erase(pos);
        throw;
    }
    return pos;
}

}  // namespace

void CQuarnelDoc::NoteNodeInOrOut(QNCObject* pNode)
{
    // Tracks follow segments alone: a bend node with none changes no gap by coming or going.
    if (auto* d = DynamicDowncast<QNCDummy>(pNode); d && d->m_aSubRelations.empty())
        NoteLevelTouched(pNode->m_nLevel);
    else
        MarkTracksStale(pNode->m_nLevel);
}

QNNodePos CQuarnelDoc::NodeListInsert(QNNodeList::iterator before, QNCObject* pNode)
{
    // The gap is noted first: out of memory, the node is then in the diagram whole or not at all.
    NoteNodeInOrOut(pNode);
    QNNodePos pos = InsertWhole(m_lstNodes, before, pNode, [&] { RegisterElement(MapValue(pNode)); });
    pNode->m_posNode = pos;
    return pos;
}

void CQuarnelDoc::NodeListRemove(QNCObject* pNode)
{
    if (!pNode->m_posNode)
        return;
    m_lstNodes.erase(*pNode->m_posNode);
    pNode->m_posNode.reset();
    UnregisterElement(pNode);
    NoteNodeInOrOut(pNode);
}

void CQuarnelDoc::RelationListAdd(QNCRelation* pRelation)
{
    pRelation->m_posRelation =
        InsertWhole(m_lstRelations, m_lstRelations.end(), pRelation, [&] { RegisterElement(MapValue(pRelation)); });
    try {
        m_stratumOrder.RelationAdded(pRelation);
    } catch (const std::bad_alloc&) {
        // The order is a help for the cycle search: without it the search decides alone.
        m_stratumOrder.Forget();
    }
}

void CQuarnelDoc::RelationListRemove(QNCRelation* pRelation)
{
    if (!pRelation->m_posRelation)
        return;
    m_lstRelations.erase(*pRelation->m_posRelation);
    pRelation->m_posRelation.reset();
    UnregisterElement(pRelation);
    m_stratumOrder.RelationRemoved(pRelation);
}

void CQuarnelDoc::SubRelationListAdd(QNCSubRelation* pSub)
{
    pSub->m_nListSeq = TakeSubRelationSeq();
    InsertWhole(m_lstSubRelations, m_lstSubRelations.end(), pSub, [&] { RegisterElement(MapValue(pSub)); });
    // At the tail of the list: a gap that keeps its segments takes it as its last.
    NoteSegmentAdded(pSub);
}

QNCSubRelation* CQuarnelDoc::SubRelationListRemove(QNCSubRelation* pSub)
{
    if (!pSub->m_posSubRelation)
        return nullptr;
    auto next = m_lstSubRelations.erase(*pSub->m_posSubRelation);
    UnregisterElement(pSub);
    // The gap it leaves was marked by what took it off its nodes first (its ends may be gone).
    return next == m_lstSubRelations.end() ? nullptr : *next;
}

void CQuarnelDoc::SubRelationListInsert(QNCSubRelation* pNext, QNCSubRelation* pSub)
{
    auto before = pNext && pNext->m_posSubRelation ? *pNext->m_posSubRelation : m_lstSubRelations.end();
    auto pos = InsertWhole(m_lstSubRelations, before, pSub, [&] { RegisterElement(MapValue(pSub)); });
    // The sequence numbers follow the list order. The former number fits between the
    // neighbours when the list is as it was when the sub-relation left it; otherwise the
    // list is numbered afresh.
    const uint32_t nPrev = pos == m_lstSubRelations.begin() ? 0 : (*std::prev(pos))->m_nListSeq;
    const auto next = std::next(pos);
    if (next == m_lstSubRelations.end()) {
        if (pSub->m_nListSeq <= nPrev)
            pSub->m_nListSeq = TakeSubRelationSeq();
    } else if (pSub->m_nListSeq <= nPrev || pSub->m_nListSeq >= (*next)->m_nListSeq) {
        RenumberSubRelations();
    }
    // A gap that keeps its segments takes it at its place by its number.
    NoteSegmentAdded(pSub);
}

uint32_t CQuarnelDoc::TakeSubRelationSeq()
{
    if (m_nNextSubRelationSeq == UINT32_MAX)
        RenumberSubRelations();
    return m_nNextSubRelationSeq++;
}

void CQuarnelDoc::RenumberSubRelations()
{
    m_nNextSubRelationSeq = 1;
    for (QNCSubRelation* p : m_lstSubRelations)
        p->m_nListSeq = m_nNextSubRelationSeq++;
    ForgetKeptSegments();  // they hold the former numbers
}

void CQuarnelDoc::ConGroupListAdd(QNCConRelation* pGroup)
{
    pGroup->m_posGroup =
        InsertWhole(m_lstConGroups, m_lstConGroups.end(), pGroup, [&] { RegisterElement(MapValue(pGroup)); });
}

void CQuarnelDoc::ConGroupListRemove(QNCConRelation* pGroup)
{
    if (!pGroup->m_posGroup)
        return;
    m_lstConGroups.erase(*pGroup->m_posGroup);
    pGroup->m_posGroup.reset();
    UnregisterElement(pGroup);
}

CObject* CQuarnelDoc::FindElement(QN_ElementRef ref) const
{
    if (ref.IsNull())
        return nullptr;
    const QN_ElementMap::Value v = m_mapElements.Find(ref.m_nId);
    QN_ElementId* p = QN_ElementMap::ElementOf(v);
    switch (QN_ElementMap::TagOf(v)) {
    case kMapNode:
        return static_cast<QNCObject*>(p);  // also no element (0)
    case kMapRelation:
        return static_cast<QNCRelation*>(p);
    case kMapSubRelation:
        return static_cast<QNCSubRelation*>(p);
    default:
        return static_cast<QNCConRelation*>(p);
    }
}
