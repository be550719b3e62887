// The diagram file: writing the current layout, reading it and the older id-based layout,
// and the checks that refuse every damaged or inconsistent file before any element of it
// enters the document.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/CArchive.h"
#include "model/CQuarnelDoc.h"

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

// The elements of a file, read but not yet in the document.
struct LoadedElements
{
    std::vector<QNCObject*> nodes;
    std::vector<QNCRelation*> relations;
    std::vector<QNCSubRelation*> subRelations;
    std::vector<QNCConRelation*> groups;
};

// ----- current layout -----

void StoreCurrentLayout(CQuarnelDoc& doc, CArchive& ar)
{
    ar.WriteDWord(0);
    ar.WriteDWord(0);
    ar.WriteClass(RUNTIME_CLASS(CQuarnelDoc));
    ar.WriteInt32(doc.m_nWidth);
    ar.WriteInt32(doc.m_nLevels);
    ar.WriteInt32Array(doc.m_aLevelHeight);
    ar.WriteUInt32Array(doc.m_aTrackCount);
    ar.WriteCount(static_cast<uint32_t>(doc.m_lstNodes.size()));
    for (QNCObject* p : doc.m_lstNodes)
        ar.WriteObject(p);
    ar.WriteCount(static_cast<uint32_t>(doc.m_lstRelations.size()));
    for (QNCRelation* p : doc.m_lstRelations)
        ar.WriteObject(p);
    ar.WriteCount(static_cast<uint32_t>(doc.m_lstSubRelations.size()));
    for (QNCSubRelation* p : doc.m_lstSubRelations)
        ar.WriteObject(p);
    ar.WriteCount(static_cast<uint32_t>(doc.m_lstConGroups.size()));
    for (QNCConRelation* p : doc.m_lstConGroups)
        ar.WriteObject(p);
    ar.WriteInt32(doc.m_nNextConGroup);
    doc.m_PageInfo.Serialize(ar);
    doc.m_Properties.Serialize(ar);
}

void ReadCurrentLayout(CQuarnelDoc& doc, CArchive& ar, LoadedElements& e)
{
    // The document's own class record; its schema is not examined.
    ar.ReadClass(RUNTIME_CLASS(CQuarnelDoc));
    ar.GetObjectSchema();
    doc.m_nWidth = ar.ReadInt32();
    doc.m_nLevels = ar.ReadInt32();
    ar.ReadInt32Array(doc.m_aLevelHeight);
    ar.ReadUInt32Array(doc.m_aTrackCount);

    uint32_t n = ar.ReadCount(CArchive::ElementObject);
    e.nodes.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        CObject* p = ar.ReadObject();
        if (!DynamicDowncast<QNCStratum>(p) && !DynamicDowncast<QNCDummy>(p))
            Fail(CArchiveException::badClass, ar);
        e.nodes.push_back(static_cast<QNCObject*>(p));
    }
    n = ar.ReadCount(CArchive::ElementObject);
    e.relations.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        e.relations.push_back(Require<QNCRelation>(ar.ReadObject(), ar));
    n = ar.ReadCount(CArchive::ElementObject);
    e.subRelations.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        e.subRelations.push_back(Require<QNCSubRelation>(ar.ReadObject(), ar));
    n = ar.ReadCount(CArchive::ElementObject);
    e.groups.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        e.groups.push_back(Require<QNCConRelation>(ar.ReadObject(), ar));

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

// ----- checks -----

using LinkPairs = std::vector<std::pair<const void*, const void*>>;

// The links seen from both sides must be the same, each once.
void CheckMutual(LinkPairs& a, LinkPairs& b, const CArchive& ar)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a != b || std::adjacent_find(a.begin(), a.end()) != a.end())
        Inconsistent(ar);
}

void CheckElements(const CQuarnelDoc& doc, const LoadedElements& e, const CArchive& ar)
{
    // Extent and per-level arrays.
    if (doc.m_nWidth < 0 || doc.m_nLevels < 0)
        Inconsistent(ar);
    const size_t nLevels = static_cast<size_t>(doc.m_nLevels);
    if (doc.m_aLevelHeight.size() != nLevels)
        Inconsistent(ar);
    if (!doc.m_aTrackCount.empty() && doc.m_aTrackCount.size() != nLevels)
        Inconsistent(ar);

    // Nodes on the levels, by level; an equal set's member arrays of one length.
    int32_t nPrevLevel = 0;
    for (const QNCObject* p : e.nodes) {
        if (p->m_nLevel < 0 || p->m_nLevel >= doc.m_nLevels || p->m_nLevel < nPrevLevel)
            Inconsistent(ar);
        nPrevLevel = p->m_nLevel;
        if (auto* c = DynamicDowncast<QNCComposite>(p))
            if (c->m_aMemberLabels.size() != c->m_aMemberComments.size())
                Inconsistent(ar);
    }

    // Every element stands once in its list, and every element the read created stands in
    // one (the lists' entries are all elements of this file, so equal numbers mean all).
    std::vector<const void*> listed;
    listed.reserve(e.nodes.size() + e.relations.size() + e.subRelations.size() + e.groups.size());
    listed.insert(listed.end(), e.nodes.begin(), e.nodes.end());
    listed.insert(listed.end(), e.relations.begin(), e.relations.end());
    listed.insert(listed.end(), e.subRelations.begin(), e.subRelations.end());
    listed.insert(listed.end(), e.groups.begin(), e.groups.end());
    std::sort(listed.begin(), listed.end());
    if (std::adjacent_find(listed.begin(), listed.end()) != listed.end())
        Inconsistent(ar);
    if (listed.size() != ar.GetCreatedObjects().size())
        Inconsistent(ar);
    listed = {};

    // A relation joins two different strata and stands in the out-relations of the one and
    // the in-relations of the other, once each.
    LinkPairs outFromRelations, outFromStrata, inFromRelations, inFromStrata;
    outFromRelations.reserve(e.relations.size());
    inFromRelations.reserve(e.relations.size());
    for (const QNCRelation* r : e.relations) {
        if (!r->m_pFrom || !r->m_pTo || r->m_pFrom == r->m_pTo)
            Inconsistent(ar);
        outFromRelations.emplace_back(r, r->m_pFrom);
        inFromRelations.emplace_back(r, r->m_pTo);
    }
    // A group lists exactly the strata that name it.
    LinkPairs groupFromStrata, groupFromGroups;
    // A bend node lists exactly the sub-relations that end at it.
    LinkPairs bendFromDummies, bendFromSubs;
    for (const QNCObject* p : e.nodes) {
        if (auto* s = DynamicDowncast<QNCStratum>(p)) {
            for (const QNCRelation* r : s->m_aOutRelations)
                outFromStrata.emplace_back(r, s);
            for (const QNCRelation* r : s->m_aInRelations)
                inFromStrata.emplace_back(r, s);
            if (s->m_pConGroup)
                groupFromStrata.emplace_back(s->m_pConGroup, s);
        } else if (auto* d = DynamicDowncast<QNCDummy>(p)) {
            for (const QNCSubRelation* sub : d->m_aSubRelations)
                bendFromDummies.emplace_back(d, sub);
        }
    }
    CheckMutual(outFromRelations, outFromStrata, ar);
    CheckMutual(inFromRelations, inFromStrata, ar);

    for (const QNCConRelation* g : e.groups)
        for (const QNCStratum* s : g->m_lstMembers)
            groupFromGroups.emplace_back(g, s);
    CheckMutual(groupFromStrata, groupFromGroups, ar);

    // A sub-relation joins two different nodes and is in the paths of exactly the relations
    // it lists.
    LinkPairs pathFromRelations, pathFromSubs;
    for (const QNCRelation* r : e.relations)
        for (const QNCSubRelation* sub : r->m_aSubRelations)
            pathFromRelations.emplace_back(r, sub);
    for (const QNCSubRelation* sub : e.subRelations) {
        if (!sub->m_pEndA || !sub->m_pEndB || sub->m_pEndA == sub->m_pEndB)
            Inconsistent(ar);
        for (const QNCRelation* r : sub->m_aRelations)
            pathFromSubs.emplace_back(r, sub);
        if (auto* d = DynamicDowncast<QNCDummy>(sub->m_pEndA))
            bendFromSubs.emplace_back(d, sub);
        if (auto* d = DynamicDowncast<QNCDummy>(sub->m_pEndB))
            bendFromSubs.emplace_back(d, sub);
    }
    CheckMutual(pathFromRelations, pathFromSubs, ar);
    CheckMutual(bendFromDummies, bendFromSubs, ar);
}

// Moves the checked elements into the document's lists; from here on the document owns them.
void CommitElements(CQuarnelDoc& doc, const LoadedElements& e, CArchive& ar)
{
    try {
        for (QNCObject* p : e.nodes)
            doc.NodeListInsert(doc.m_lstNodes.end(), p);
        for (QNCRelation* p : e.relations)
            doc.RelationListAdd(p);
        for (QNCSubRelation* p : e.subRelations)
            doc.SubRelationListAdd(p);
        for (QNCConRelation* p : e.groups)
            doc.ConGroupListAdd(p);
    } catch (...) {
        // The archive still owns every element and frees them.
        doc.m_lstNodes.clear();
        doc.m_lstRelations.clear();
        doc.m_lstSubRelations.clear();
        doc.m_lstConGroups.clear();
        throw;
    }
    ar.ReleaseCreatedObjects();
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

    LoadedElements elements;
    uint32_t first = ar.ReadDWord();
    uint32_t second = ar.ReadDWord();
    if (first == 0 && second == 0)
        ReadCurrentLayout(*this, ar, elements);
    else
        ReadOldLayout(*this, ar, first, second, elements);
    CheckElements(*this, elements, ar);
    CommitElements(*this, elements, ar);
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
