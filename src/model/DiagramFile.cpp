// The diagram file: writing the current layout, reading it and the older id-based layout,
// and the checks that refuse every damaged or inconsistent file before any element of it
// enters the document.
#include <algorithm>
#include <climits>
#include <iterator>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/CArchive.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_Bounds.h"

namespace {

[[noreturn]] void Fail(CArchiveException::Cause cause, const CArchive& ar)
{
    throw CArchiveException(cause, ar.GetFileName());
}

// A file that passed the archive's checks but not the diagram's.
[[noreturn]] void Inconsistent(const CArchive& ar) { Fail(CArchiveException::genericException, ar); }

template <class T>
T* Require(CObject* p, const CArchive& ar)
{
    T* t = DynamicDowncast<T>(p);
    if (!t)
        Fail(CArchiveException::badClass, ar);
    return t;
}

// The kind of a node: the classes a file holds are told apart by their class alone, any other
// class through its bases.
struct NodeKind
{
    QNCStratum* stratum = nullptr;
    QNCDummy* dummy = nullptr;
    QNCComposite* composite = nullptr;
};

NodeKind KindOf(QNCObject* p)
{
    const CRuntimeClass* pClass = p->GetRuntimeClass();
    if (pClass == RUNTIME_CLASS(QNCDummy))
        return {nullptr, static_cast<QNCDummy*>(p), nullptr};
    if (pClass == RUNTIME_CLASS(QNCStratum))
        return {static_cast<QNCStratum*>(p), nullptr, nullptr};
    if (pClass == RUNTIME_CLASS(QNCComposite))
        return {static_cast<QNCStratum*>(p), nullptr, static_cast<QNCComposite*>(p)};
    NodeKind kind;
    kind.stratum = DynamicDowncast<QNCStratum>(p);
    kind.dummy = kind.stratum ? nullptr : DynamicDowncast<QNCDummy>(p);
    kind.composite = DynamicDowncast<QNCComposite>(kind.stratum);
    return kind;
}

bool IsBendNode(const QNCObject* p)
{
    const CRuntimeClass* pClass = p->GetRuntimeClass();
    if (pClass == RUNTIME_CLASS(QNCDummy))
        return true;
    if (pClass == RUNTIME_CLASS(QNCStratum) || pClass == RUNTIME_CLASS(QNCComposite))
        return false;
    return DynamicDowncast<QNCDummy>(p) != nullptr;
}

// An object the reader created as the element map holds it, from its class.
QN_ElementMap::Value MapValueOf(CObject* p, const CRuntimeClass* pClass)
{
    if (pClass == RUNTIME_CLASS(QNCDummy) || pClass == RUNTIME_CLASS(QNCStratum) ||
        pClass == RUNTIME_CLASS(QNCComposite) || pClass == RUNTIME_CLASS(QNCObject))
        return CQuarnelDoc::MapValue(static_cast<QNCObject*>(p));
    if (pClass == RUNTIME_CLASS(QNCSubRelation))
        return CQuarnelDoc::MapValue(static_cast<QNCSubRelation*>(p));
    if (pClass == RUNTIME_CLASS(QNCRelation))
        return CQuarnelDoc::MapValue(static_cast<QNCRelation*>(p));
    if (pClass == RUNTIME_CLASS(QNCConRelation))
        return CQuarnelDoc::MapValue(static_cast<QNCConRelation*>(p));
    if (auto* n = DynamicDowncast<QNCObject>(p))
        return CQuarnelDoc::MapValue(n);
    if (auto* r = DynamicDowncast<QNCRelation>(p))
        return CQuarnelDoc::MapValue(r);
    if (auto* sub = DynamicDowncast<QNCSubRelation>(p))
        return CQuarnelDoc::MapValue(sub);
    return CQuarnelDoc::MapValue(DynamicDowncast<QNCConRelation>(p));
}

// The elements of a file, read but not yet in the document.
struct LoadedElements
{
    std::vector<QNCObject*> nodes;
    std::vector<QNCRelation*> relations;
    std::vector<QNCSubRelation*> subRelations;
    std::vector<QNCConRelation*> groups;
};

// ----- checks -----

// Whether a sorted copy of the entries holds one twice.
template <class Container>
bool HasDuplicate(const Container& c)
{
    if (c.size() < 2)
        return false;
    if (c.size() == 2)
        return *c.begin() == *std::next(c.begin());
    std::vector<const void*> sorted(c.begin(), c.end());
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

// Whether the entries hold p: a scan for short ones, a search in a sorted copy kept in the
// cache for long ones (so that a crafted file cannot make the checks quadratic).
class Membership
{
public:
    template <class Container>
    bool Holds(const void* owner, const Container& c, const void* p)
    {
        if (c.size() <= 16)
            return std::find(c.begin(), c.end(), p) != c.end();
        auto [it, added] = m_sorted.try_emplace(owner);
        if (added) {
            it->second.assign(c.begin(), c.end());
            std::sort(it->second.begin(), it->second.end());
        }
        return std::binary_search(it->second.begin(), it->second.end(), p);
    }

private:
    std::unordered_map<const void*, std::vector<const void*>> m_sorted;
};

// Whether two bend nodes of a path stand on one level, as when a path names one bend node
// twice: a path passes each level once. Paths run down one level at a time, so their levels
// nearly always only grow; any other order is compared in a sorted copy.
bool PassesALevelTwice(const std::vector<QNCDummy*>& dummies)
{
    bool bGrowing = true;
    for (size_t i = 1; i < dummies.size() && bGrowing; ++i)
        bGrowing = dummies[i - 1]->m_nLevel < dummies[i]->m_nLevel;
    if (bGrowing)
        return false;
    std::vector<int32_t> levels;
    levels.reserve(dummies.size());
    for (const QNCDummy* d : dummies)
        levels.push_back(d->m_nLevel);
    std::sort(levels.begin(), levels.end());
    return std::adjacent_find(levels.begin(), levels.end()) != levels.end();
}

// Whether every bend node a path names is an end of one of its segments. Clearing a path frees
// a bend node once no segment ends at it, so a bend node named by a path without a segment at
// it could be freed by another path's clearing and then read. Bend node i of a path is nearly
// always an end of segment i; any other order is looked up in the sorted ends.
bool BendNodesOnThePath(const QNCRelation* r)
{
    const std::vector<QNCDummy*>& dummies = r->m_aDummies;
    const std::vector<QNCSubRelation*>& subs = r->m_aSubRelations;
    bool bAligned = dummies.size() <= subs.size();
    for (size_t i = 0; i < dummies.size() && bAligned; ++i)
        bAligned = subs[i]->m_pEndA == dummies[i] || subs[i]->m_pEndB == dummies[i];
    if (bAligned)
        return true;
    std::vector<const QNCObject*> ends;
    ends.reserve(2 * subs.size());
    for (const QNCSubRelation* sub : subs) {
        ends.push_back(sub->m_pEndA);
        ends.push_back(sub->m_pEndB);
    }
    std::sort(ends.begin(), ends.end());
    for (const QNCDummy* d : dummies)
        if (!std::binary_search(ends.begin(), ends.end(), static_cast<const QNCObject*>(d)))
            return false;
    return true;
}

// The extent and the per-level arrays.
void CheckExtent(const CQuarnelDoc& doc, const CArchive& ar)
{
    if (doc.m_nWidth < 0 || doc.m_nLevels < 0)
        Inconsistent(ar);
    const size_t nLevels = static_cast<size_t>(doc.m_nLevels);
    if (doc.m_aLevelHeight.size() != nLevels)
        Inconsistent(ar);
    if (!doc.m_aTrackCount.empty() && doc.m_aTrackCount.size() != nLevels)
        Inconsistent(ar);
}

// Puts an element into its list through the document's helper; an element that already has
// a list position stands in the file twice.
template <class T, class Pos, class Insert>
void Enter(T* p, const Pos& pos, Insert insert, const CArchive& ar)
{
    if (pos)
        Inconsistent(ar);
    insert(p);
}

void RemoveFromLists(CQuarnelDoc& doc)
{
    while (!doc.m_lstNodes.empty())
        doc.NodeListRemove(doc.m_lstNodes.front());
    while (!doc.m_lstRelations.empty())
        doc.RelationListRemove(doc.m_lstRelations.front());
    while (!doc.m_lstSubRelations.empty())
        doc.SubRelationListRemove(doc.m_lstSubRelations.front());
    while (!doc.m_lstConGroups.empty())
        doc.ConGroupListRemove(doc.m_lstConGroups.front());
}

// Moves the elements into the document's lists, checking each as it enters (an element
// visited costs a trip to memory in a large diagram, so each is visited once; every element
// an entry links to is complete by then, since the lists are read or walked after the
// bodies that created their elements):
// - nodes stand on the levels, by level, within the bounds of positions and widths; an
//   equal set's member arrays are of one length;
// - no element stands twice in its list (the second meets the position of the first), and
//   every element the read created stands in its list (the entries are all elements of the
//   file, so equal numbers mean all);
// - the links between elements are mutual. Each link is checked from one side, the other
//   side's count must match, and no array holds an entry twice, so both sides hold the same
//   links.
// In the current layout, elements of older schemas that store none of their links (bend
// nodes and strata of schema 0, groups of schema 0) get them rebuilt from the elements that
// name them, in list order, and are then checked like the others; the links of the
// current schemas are never rebuilt.
// The document owns the elements only when Finish passed; until then a failure takes them
// out of the lists again (RemoveFromLists), and the archive frees them.
class Committer
{
public:
    Committer(CQuarnelDoc& doc, CArchive& ar, bool bRebuildOlderLinks)
        : m_doc(doc), m_ar(ar), m_bRebuildOlderLinks(bRebuildOlderLinks)
    {
    }

    void Node(CObject* pObject)
    {
        QNCObject* p = DynamicDowncast<QNCObject>(pObject);
        const NodeKind kind = p ? KindOf(p) : NodeKind{};
        QNCStratum* s = kind.stratum;
        QNCDummy* d = kind.dummy;
        if (!s && !d)
            Fail(CArchiveException::badClass, m_ar);
        Enter(p, p->m_posNode, [&](QNCObject* q) { m_doc.NodeListInsert(m_doc.m_lstNodes.end(), q); }, m_ar);
        if (p->m_nLevel < 0 || p->m_nLevel >= m_doc.m_nLevels || p->m_nLevel < m_nPrevLevel)
            Inconsistent(m_ar);
        m_nPrevLevel = p->m_nLevel;
        // Earlier versions of the editor saved equal sets of negative width (member operations
        // on sets of older files took their width down without a floor): a stratum of negative
        // width takes the width its labels give.
        if (s && s->m_nWidth < 0)
            s->m_nWidth = static_cast<int32_t>(std::min<int64_t>(s->GetLabelsWidth(), INT32_MAX));
        const int64_t nWidth = p->GetWidth();
        m_nPackedWidth += nWidth + 1;
        if (!QN_NodeWithinBounds(p->m_nPosition, nWidth) || m_nPackedWidth > kQN_MaxPackedWidth)
            Inconsistent(m_ar);
        if (const QNCComposite* c = kind.composite)
            if (c->m_aMemberLabels.size() != c->m_aMemberComments.size())
                Inconsistent(m_ar);
        if (StoredWithoutLinks(p))
            m_aRebuilt.push_back(p);  // linked and checked once every list is read
        else
            NodeLinks(s, d);
    }

    // A relation joins two different strata, and it and the sub-relations of its path list
    // each other; its path passes each level once, through bend nodes its segments end at.
    void Relation(CObject* pObject)
    {
        QNCRelation* r = Require<QNCRelation>(pObject, m_ar);
        Enter(r, r->m_posRelation, [&](QNCRelation* q) { m_doc.RelationListAdd(q); }, m_ar);
        if (!r->m_pFrom || !r->m_pTo || r->m_pFrom == r->m_pTo || PassesALevelTwice(r->m_aDummies) ||
            !BendNodesOnThePath(r))
            Inconsistent(m_ar);
        for (const QNCSubRelation* sub : r->m_aSubRelations)
            if (!m_membership.Holds(sub, sub->m_aRelations, r))
                Inconsistent(m_ar);
        if (HasDuplicate(r->m_aSubRelations))
            Inconsistent(m_ar);
        m_nPathLinks += r->m_aSubRelations.size();
    }

    // A sub-relation joins two different nodes.
    void SubRelation(CObject* pObject)
    {
        QNCSubRelation* sub = Require<QNCSubRelation>(pObject, m_ar);
        Enter(sub, sub->m_posSubRelation, [&](QNCSubRelation* q) { m_doc.SubRelationListAdd(q); }, m_ar);
        if (!sub->m_pEndA || !sub->m_pEndB || sub->m_pEndA == sub->m_pEndB)
            Inconsistent(m_ar);
        if (HasDuplicate(sub->m_aRelations))
            Inconsistent(m_ar);
        m_nSubLinks += sub->m_aRelations.size();
        m_nEndLinks += (IsBendNode(sub->m_pEndA) ? 1 : 0) + (IsBendNode(sub->m_pEndB) ? 1 : 0);
    }

    // A group lists exactly the strata that name it. (The groups come after the node list,
    // so every stratum of the file is known by then.)
    void Group(CObject* pObject)
    {
        QNCConRelation* g = Require<QNCConRelation>(pObject, m_ar);
        Enter(g, g->m_posGroup, [&](QNCConRelation* q) { m_doc.ConGroupListAdd(q); }, m_ar);
        if (StoredWithoutLinks(g))
            RebuildMembers(g);
        for (QNCStratum* s : g->m_lstMembers) {
            if (s->m_pConGroup == g)
                continue;
            // A stratum stored without its group is counted when its links are checked.
            if (s->m_pConGroup || !StoredWithoutLinks(s))
                Inconsistent(m_ar);
            s->m_pConGroup = g;
        }
        if (HasDuplicate(g->m_lstMembers))
            Inconsistent(m_ar);
        m_nMembers += g->m_lstMembers.size();
    }

    // The counts of both sides of every link, and every element in its list; then the
    // document owns the elements.
    void Finish()
    {
        if (!m_aRebuilt.empty())
            RebuildNodeLinks();
        const size_t nRelations = m_doc.m_lstRelations.size();
        if (m_nOut != nRelations || m_nIn != nRelations)
            Inconsistent(m_ar);
        if (m_nEndLinks != m_nBendLinks || m_nPathLinks != m_nSubLinks || m_nMembers != m_nGrouped)
            Inconsistent(m_ar);
        const size_t nListed = m_doc.m_lstNodes.size() + nRelations + m_doc.m_lstSubRelations.size() +
                               m_doc.m_lstConGroups.size();
        if (nListed != m_ar.GetCreatedCount())
            Inconsistent(m_ar);
    }

private:
    bool StoredWithoutLinks(const CObject* p) const { return m_bRebuildOlderLinks && m_ar.LinksNotStored(p); }

    void NodeLinks(const QNCStratum* s, const QNCDummy* d)
    {
        if (s) {
            // A relation stands once in the out-relations of its upper and once in the
            // in-relations of its lower stratum.
            for (const QNCRelation* r : s->m_aOutRelations)
                if (r->m_pFrom != s)
                    Inconsistent(m_ar);
            for (const QNCRelation* r : s->m_aInRelations)
                if (r->m_pTo != s)
                    Inconsistent(m_ar);
            if (HasDuplicate(s->m_aOutRelations) || HasDuplicate(s->m_aInRelations))
                Inconsistent(m_ar);
            m_nOut += s->m_aOutRelations.size();
            m_nIn += s->m_aInRelations.size();
            if (s->m_pConGroup)
                ++m_nGrouped;
        } else {
            // A bend node lists exactly the sub-relations that end at it.
            for (const QNCSubRelation* sub : d->m_aSubRelations)
                if (sub->m_pEndA != d && sub->m_pEndB != d)
                    Inconsistent(m_ar);
            if (HasDuplicate(d->m_aSubRelations))
                Inconsistent(m_ar);
            m_nBendLinks += d->m_aSubRelations.size();
        }
    }

    // A group stored without members: the strata that name it, in node-list order.
    void RebuildMembers(QNCConRelation* g)
    {
        if (!m_bNamingKnown) {
            for (QNCObject* p : m_doc.m_lstNodes)
                if (auto* s = DynamicDowncast<QNCStratum>(p); s && s->m_pConGroup && StoredWithoutLinks(s->m_pConGroup))
                    m_mapNaming[s->m_pConGroup].push_back(s);
            m_bNamingKnown = true;
        }
        auto it = m_mapNaming.find(g);
        if (it != m_mapNaming.end())
            g->m_lstMembers.assign(it->second.begin(), it->second.end());
    }

    // Strata stored without relations take those that name them, bend nodes stored without
    // sub-relations those that end at them, in list order; then their links are checked.
    void RebuildNodeLinks()
    {
        for (QNCRelation* r : m_doc.m_lstRelations) {
            if (StoredWithoutLinks(r->m_pFrom))
                r->m_pFrom->m_aOutRelations.push_back(r);
            if (StoredWithoutLinks(r->m_pTo))
                r->m_pTo->m_aInRelations.push_back(r);
        }
        for (QNCSubRelation* sub : m_doc.m_lstSubRelations)
            for (QNCObject* end : {sub->m_pEndA, sub->m_pEndB})
                if (auto* d = DynamicDowncast<QNCDummy>(end); d && StoredWithoutLinks(d))
                    d->m_aSubRelations.push_back(sub);
        for (QNCObject* p : m_aRebuilt) {
            const NodeKind kind = KindOf(p);
            NodeLinks(kind.stratum, kind.dummy);
        }
    }

    CQuarnelDoc& m_doc;
    CArchive& m_ar;
    const bool m_bRebuildOlderLinks;
    Membership m_membership;
    int32_t m_nPrevLevel = 0;
    int64_t m_nPackedWidth = 0;
    size_t m_nOut = 0, m_nIn = 0, m_nGrouped = 0, m_nBendLinks = 0, m_nPathLinks = 0, m_nSubLinks = 0,
           m_nEndLinks = 0, m_nMembers = 0;
    std::vector<QNCObject*> m_aRebuilt;
    bool m_bNamingKnown = false;
    std::unordered_map<const QNCConRelation*, std::vector<QNCStratum*>> m_mapNaming;
};

// ----- current layout -----

// Writes a list's references, fetching the writer's map entries a few elements ahead.
template <class List>
void WriteList(CArchive& ar, const List& list)
{
    ar.WriteCount(static_cast<uint32_t>(list.size()));
    auto ahead = list.begin();
    for (int i = 0; i < 8 && ahead != list.end(); ++i)
        ar.PrefetchObject(*ahead++);
    for (const auto* p : list) {
        if (ahead != list.end())
            ar.PrefetchObject(*ahead++);
        ar.WriteObject(p);
    }
}

void StoreCurrentLayout(CQuarnelDoc& doc, CArchive& ar)
{
    ar.WriteDWord(0);
    ar.WriteDWord(0);
    ar.WriteClass(RUNTIME_CLASS(CQuarnelDoc));
    ar.WriteInt32(doc.m_nWidth);
    ar.WriteInt32(doc.m_nLevels);
    ar.WriteInt32Array(doc.m_aLevelHeight);
    ar.WriteUInt32Array(doc.m_aTrackCount);
    ar.ReserveWritten(doc.m_lstNodes.size() + doc.m_lstRelations.size() + doc.m_lstSubRelations.size() +
                      doc.m_lstConGroups.size() + 16);
    WriteList(ar, doc.m_lstNodes);
    WriteList(ar, doc.m_lstRelations);
    WriteList(ar, doc.m_lstSubRelations);
    WriteList(ar, doc.m_lstConGroups);
    ar.WriteInt32(doc.m_nNextConGroup);
    doc.m_PageInfo.Serialize(ar);
    doc.m_Properties.Serialize(ar);
}

// Asks for the first two cache lines of an element.
void Prefetch(const void* p)
{
    __builtin_prefetch(p);
    __builtin_prefetch(static_cast<const char*>(p) + 64);
}

// Reads the references of a list, then checks its entries in list order. Most entries name
// elements read earlier, as the bodies reached them, and the list's order (the node list's is
// by level) is not the order they lie in memory: each entry's element is fetched 16 entries
// ahead, the elements it links to (fetchLinks) 8 ahead.
template <class FetchLinks, class Check>
void ReadList(CArchive& ar, std::vector<CObject*>& entries, FetchLinks fetchLinks, Check check)
{
    const uint32_t n = ar.ReadCount(CArchive::ElementObject);
    entries.clear();
    entries.reserve(n);
    ar.ReadObjects(n, entries);
    for (size_t i = 0; i < n; ++i) {
        if (i + 16 < n && entries[i + 16])
            Prefetch(entries[i + 16]);
        if (i + 8 < n && entries[i + 8])
            fetchLinks(entries[i + 8]);
        check(entries[i]);
    }
}

// The segments of a bend node, the ends of a segment: what the checks of a node and of a
// segment read.
void FetchSegments(const CObject* p)
{
    if (p->GetRuntimeClass() == RUNTIME_CLASS(QNCDummy))
        for (const QNCSubRelation* sub : static_cast<const QNCDummy*>(p)->m_aSubRelations)
            __builtin_prefetch(&sub->m_pEndB);
}

void FetchEnds(const CObject* p)
{
    if (p->GetRuntimeClass() == RUNTIME_CLASS(QNCSubRelation)) {
        const auto* sub = static_cast<const QNCSubRelation*>(p);
        if (sub->m_pEndA)
            Prefetch(sub->m_pEndA);
        if (sub->m_pEndB)
            Prefetch(sub->m_pEndB);
    }
}

void FetchNothing(const CObject*) {}

void ReadCurrentLayout(CQuarnelDoc& doc, CArchive& ar, Committer& commit)
{
    // The document's own class record; its schema is not examined.
    ar.ReadClass(RUNTIME_CLASS(CQuarnelDoc));
    ar.GetObjectSchema();
    doc.m_nWidth = ar.ReadInt32();
    doc.m_nLevels = ar.ReadInt32();
    ar.ReadInt32Array(doc.m_aLevelHeight);
    ar.ReadUInt32Array(doc.m_aTrackCount);

    // Each list entry is a complete element when its reference has been read.
    std::vector<CObject*> entries;
    ReadList(ar, entries, FetchSegments, [&](CObject* p) { commit.Node(p); });
    ReadList(ar, entries, FetchNothing, [&](CObject* p) { commit.Relation(p); });
    ReadList(ar, entries, FetchEnds, [&](CObject* p) { commit.SubRelation(p); });
    ReadList(ar, entries, FetchNothing, [&](CObject* p) { commit.Group(p); });

    // Replaces whatever groups stored without a label counted up.
    doc.m_nNextConGroup = ar.ReadInt32();
    doc.m_PageInfo.Serialize(ar);
    doc.m_Properties.Serialize(ar);
}

// ----- old id-based layout -----

// An id table: the later of two elements with the same id is the one the id names.
template <class T>
class IdTable
{
public:
    void Enter(uint32_t id, T* p) { m_map[id] = p; }
    T* Find(uint32_t id, const CArchive& ar) const
    {
        auto it = m_map.find(id);
        if (it == m_map.end())
            Fail(CArchiveException::badIndex, ar);
        return it->second;
    }

private:
    std::unordered_map<uint32_t, T*> m_map;
};

std::vector<uint32_t> ReadIds(CArchive& ar)
{
    uint32_t n = ar.ReadCount(CArchive::ElementValue);
    std::vector<uint32_t> ids(n);
    for (uint32_t& id : ids)
        id = ar.ReadDWord();
    return ids;
}

void ReadOldLayout(CQuarnelDoc& doc, CArchive& ar, uint32_t nWidth, uint32_t nLevels, LoadedElements& e)
{
    doc.m_nWidth = static_cast<int32_t>(nWidth);
    doc.m_nLevels = static_cast<int32_t>(nLevels);
    ar.ReadInt32Array(doc.m_aLevelHeight);
    doc.m_aTrackCount.clear();  // the opening recomputes the tracks

    IdTable<QNCObject> nodeIds;
    IdTable<QNCRelation> relationIds;
    IdTable<QNCSubRelation> subRelationIds;

    // Nodes: kind, id and the oldest body. Every element is handed to the archive as soon as
    // it exists, so that a failure frees it.
    uint32_t n = ar.ReadDWord();
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t kind = ar.ReadDWord();
        uint32_t id = ar.ReadDWord();
        QNCObject* p = nullptr;
        if (kind == 0)
            p = new QNCDummy;
        else if (kind == 1)
            p = new QNCStratum;
        else
            Fail(CArchiveException::badClass, ar);
        ar.AdoptObject(p);
        ar.SetObjectSchema(0);
        ar.SerializeBody(p);
        e.nodes.push_back(p);
        nodeIds.Enter(id, p);
    }

    // Relations: their strata at once, their sub-relations once those are read.
    std::vector<std::vector<uint32_t>> relationSubIds;
    n = ar.ReadDWord();
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t id = ar.ReadDWord();
        QNCStratum* pFrom = Require<QNCStratum>(nodeIds.Find(ar.ReadDWord(), ar), ar);
        QNCStratum* pTo = Require<QNCStratum>(nodeIds.Find(ar.ReadDWord(), ar), ar);
        auto* r = new QNCRelation(pFrom, pTo);
        ar.AdoptObject(r);
        pFrom->m_aOutRelations.push_back(r);
        pTo->m_aInRelations.push_back(r);
        relationSubIds.push_back(ReadIds(ar));
        for (uint32_t nodeId : ReadIds(ar))
            r->m_aDummies.push_back(Require<QNCDummy>(nodeIds.Find(nodeId, ar), ar));
        e.relations.push_back(r);
        relationIds.Enter(id, r);
    }

    n = ar.ReadDWord();
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t id = ar.ReadDWord();
        QNCObject* pEndA = nodeIds.Find(ar.ReadDWord(), ar);
        QNCObject* pEndB = nodeIds.Find(ar.ReadDWord(), ar);
        auto* s = new QNCSubRelation(pEndA, pEndB);
        ar.AdoptObject(s);
        for (uint32_t relationId : ReadIds(ar))
            s->m_aRelations.push_back(relationIds.Find(relationId, ar));
        e.subRelations.push_back(s);
        subRelationIds.Enter(id, s);
    }

    // The sub-relation ids of the bend nodes and of the relations.
    for (QNCObject* p : e.nodes)
        if (auto* d = DynamicDowncast<QNCDummy>(p))
            for (uint32_t subId : ar.TakeHeldIds(d))
                d->m_aSubRelations.push_back(subRelationIds.Find(subId, ar));
    for (size_t i = 0; i < e.relations.size(); ++i)
        for (uint32_t subId : relationSubIds[i])
            e.relations[i]->m_aSubRelations.push_back(subRelationIds.Find(subId, ar));

    n = ar.ReadDWord();
    for (uint32_t i = 0; i < n; ++i) {
        auto* g = new QNCConRelation;
        ar.AdoptObject(g);
        g->m_strLabel = std::to_string(ar.ReadInt32());
        for (uint32_t nodeId : ReadIds(ar)) {
            QNCStratum* s = Require<QNCStratum>(nodeIds.Find(nodeId, ar), ar);
            g->m_lstMembers.push_back(s);
            s->m_pConGroup = g;
        }
        e.groups.push_back(g);
    }

    ar.Skip(12);
    doc.m_nNextConGroup = ar.ReadInt32();
    // No settings record: the constructor's defaults (the page setup stays the constructor's).
    doc.m_Properties = CDiagramProperties();
}

}  // namespace

void CQuarnelDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreCurrentLayout(*this, ar);
        return;
    }

    DeleteContents();
    if (ar.GetBytesLeft() == 0) {
        // A file of length 0 is an empty new diagram.
        InitNewDiagram();
        return;
    }
    if (!ar.GetDocument())
        ar.SetDocument(this);
    m_nNextConGroup = 1;  // groups stored without a label count from 1 in every read

    m_bDeferElementMap = true;
    try {
        uint32_t first = ar.ReadDWord();
        uint32_t second = ar.ReadDWord();
        const bool bCurrentLayout = first == 0 && second == 0;
        // The id-based reader links every element itself.
        Committer commit(*this, ar, bCurrentLayout);
        if (bCurrentLayout) {
            ReadCurrentLayout(*this, ar, commit);
        } else {
            LoadedElements elements;
            ReadOldLayout(*this, ar, first, second, elements);
            for (QNCObject* p : elements.nodes)
                commit.Node(p);
            for (QNCRelation* p : elements.relations)
                commit.Relation(p);
            for (QNCSubRelation* p : elements.subRelations)
                commit.SubRelation(p);
            for (QNCConRelation* p : elements.groups)
                commit.Group(p);
        }
        CheckExtent(*this, ar);
        commit.Finish();
        // The element map takes the elements in the order they were created: their ids
        // follow that order, and so do the elements in memory.
        m_mapElements.Clear();
        m_mapElements.Reserve(ar.GetCreatedCount());
        ar.ForEachCreated([&](CObject* p, const CRuntimeClass* pClass) {
            m_mapElements.Insert(MapValueOf(p, pClass));
        });
    } catch (...) {
        m_bDeferElementMap = false;
        m_mapElements.Clear();
        RemoveFromLists(*this);
        throw;
    }
    m_bDeferElementMap = false;
    ar.ReleaseCreatedObjects();
}

bool CQuarnelDoc::OnOpenDocument(const std::string& path)
{
    // The framework reads the file (a file of length 0 gives the new diagram) and reports
    // its failures; then the level index, list positions and missing tracks are rebuilt.
    if (!CDocument::OnOpenDocument(path))
        return false;
    AfterRead();
    return true;
}
