// Storing and reading the diagram elements in the diagram file.
//
// Each body is an archive task, so that the objects it reaches (a stratum's relations, a
// relation's strata, ...) nest on the archive's own stack. A derived class's body writes or
// reads its base class's class record before the base's body, so that every part carries
// its own class's schema. Reading accepts the older schemas of every class.
#include <string>

#include "model/CQuarnelDoc.h"
#include "model/ElementBodies.h"

namespace {

[[noreturn]] void Fail(CArchiveException::Cause cause, const CArchive& ar)
{
    throw CArchiveException(cause, ar.GetFileName());
}

// A count and one object reference per element. (Macros rather than sub-tasks: every
// body is one coroutine, so that an object costs one frame.)
#define QN_WRITE_REFERENCES(ar, c)                                  \
    do {                                                            \
        (ar).WriteCount(static_cast<uint32_t>((c).size()));         \
        for (const auto* pEntry_ : (c))                             \
            co_await (ar).AwaitWriteObject(pEntry_);                \
    } while (0)

// A count and one object reference per element, each required to be a T (no empty
// entries). Asking the archive for the class refuses a wrong entry as the entry check
// would, without a visit to every object an array names.
#define QN_READ_REFERENCES(ar, T, c)                                            \
    do {                                                                        \
        const uint32_t nCount_ = (ar).ReadCount(CArchive::ElementObject);       \
        (c).clear();                                                            \
        ReserveFor((c), nCount_);                                               \
        for (uint32_t i_ = 0; i_ < nCount_; ++i_) {                             \
            CObject* pRead_ = co_await (ar).AwaitReadObject(T::GetThisClass()); \
            if (!pRead_)                                                        \
                Fail(CArchiveException::badClass, (ar));                        \
            (c).push_back(static_cast<T*>(pRead_));                             \
        }                                                                       \
    } while (0)

template <class Container>
void ReserveFor(Container& c, uint32_t n)
{
    if constexpr (requires { c.reserve(n); })
        c.reserve(n);
}

// The node part of every node: level, position, flags, read by the object schema.
void ObjectPart(QNCObject* p, CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(p->m_nLevel);
        ar.WriteInt32(p->m_nPosition);
        ar.WriteInt32(p->m_nFlags);
        return;
    }
    int nSchema = ar.GetObjectSchema();
    if (nSchema != 0 && nSchema != 1)
        Fail(CArchiveException::badSchema, ar);
    p->m_nLevel = ar.ReadInt32();
    p->m_nPosition = ar.ReadInt32();
    p->m_nFlags = ar.ReadInt32();
}

// A count and that many 4-byte values, skipped.
void SkipValues(CArchive& ar)
{
    uint32_t n = ar.ReadCount(CArchive::ElementValue);
    ar.Skip(size_t(n) * 4);
}

CQuarnelDoc* DocumentOf(CArchive& ar) { return DynamicDowncast<CQuarnelDoc>(ar.GetDocument()); }

}  // namespace

// ----- QNCObject: level, position, flags -----

CArchiveTask QN_ObjectBody(CObject* pObject, CArchive& ar)
{
    ObjectPart(static_cast<QNCObject*>(pObject), ar);
    co_return;
}

// ----- QNCDummy: its sub-relations, then the node -----

CArchiveTask QN_DummyBody(CObject* pObject, CArchive& ar)
{
    QNCDummy* p = static_cast<QNCDummy*>(pObject);
    if (ar.IsStoring()) {
        ar.PrefetchObjects(p->m_aSubRelations);
        QN_WRITE_REFERENCES(ar, p->m_aSubRelations);
        ar.WriteClass(RUNTIME_CLASS(QNCObject));
        ObjectPart(p, ar);
        co_return;
    }
    switch (ar.GetObjectSchema()) {
    case 1:
        QN_READ_REFERENCES(ar, QNCSubRelation, p->m_aSubRelations);
        ar.ReadClass(RUNTIME_CLASS(QNCObject));
        ObjectPart(p, ar);
        break;
    case 0: {
        // The node, then the ids of its sub-relations, which the id-based reader resolves.
        ar.SetObjectSchema(0);
        ObjectPart(p, ar);
        uint32_t n = ar.ReadCount(CArchive::ElementValue);
        std::vector<uint32_t> ids(n);
        for (uint32_t& id : ids)
            id = ar.ReadDWord();
        ar.HoldIds(p, std::move(ids));
        ar.NoteLinksNotStored(p);
        break;
    }
    default:
        Fail(CArchiveException::badSchema, ar);
    }
}

// ----- QNCStratum -----

CArchiveTask QN_StratumBody(CObject* pObject, CArchive& ar)
{
    QNCStratum* p = static_cast<QNCStratum*>(pObject);
    if (ar.IsStoring()) {
        ar.PrefetchObject(p->m_pConGroup);
        ar.PrefetchObjects(p->m_aInRelations);
        ar.PrefetchObjects(p->m_aOutRelations);
        ar.WriteClass(RUNTIME_CLASS(QNCObject));
        ObjectPart(p, ar);
        ar.WriteString(p->m_strLabel);
        ar.WriteString(p->m_strComment);
        ar.WriteInt32(p->m_nWidth);
        ar.WriteInt32(p->m_nRoundX);
        ar.WriteInt32(p->m_nRoundY);
        co_await ar.AwaitWriteObject(p->m_pConGroup);
        QN_WRITE_REFERENCES(ar, p->m_aInRelations);
        QN_WRITE_REFERENCES(ar, p->m_aOutRelations);
        co_return;
    }
    switch (ar.GetObjectSchema()) {
    case 1: {
        ar.ReadClass(RUNTIME_CLASS(QNCObject));
        ObjectPart(p, ar);
        p->m_strLabel = ar.ReadString();
        p->m_strComment = ar.ReadString();
        p->m_nWidth = ar.ReadInt32();
        uint8_t round[8];
        ar.Read(round, 8);
        p->m_nRoundX = static_cast<int32_t>(uint32_t(round[0]) | uint32_t(round[1]) << 8 |
                                            uint32_t(round[2]) << 16 | uint32_t(round[3]) << 24);
        p->m_nRoundY = static_cast<int32_t>(uint32_t(round[4]) | uint32_t(round[5]) << 8 |
                                            uint32_t(round[6]) << 16 | uint32_t(round[7]) << 24);
        CObject* pGroup = co_await ar.AwaitReadObject(RUNTIME_CLASS(QNCConRelation));
        p->m_pConGroup = static_cast<QNCConRelation*>(pGroup);
        QN_READ_REFERENCES(ar, QNCRelation, p->m_aInRelations);
        QN_READ_REFERENCES(ar, QNCRelation, p->m_aOutRelations);
        break;
    }
    case 0:
        // The oldest stratum: no class record for the node, no width, roundness, group or
        // relations (the id-based reader links the relations).
        ar.SetObjectSchema(0);
        ObjectPart(p, ar);
        p->m_strLabel = ar.ReadString();
        p->m_strComment = ar.ReadString();
        ar.Skip(2);
        p->m_nWidth = static_cast<int32_t>(p->m_strLabel.size()) + 4;
        ar.Skip(4);
        SkipValues(ar);
        SkipValues(ar);
        ar.NoteLinksNotStored(p);
        break;
    default:
        Fail(CArchiveException::badSchema, ar);
    }
}

// ----- QNCComposite: the stratum, then the member labels and comments -----

CArchiveTask QN_CompositeBody(CObject* pObject, CArchive& ar)
{
    QNCComposite* p = static_cast<QNCComposite*>(pObject);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(QNCStratum));
        co_await QN_StratumBody(p, ar);
        ar.WriteStringArray(p->m_aMemberLabels);
        ar.WriteStringArray(p->m_aMemberComments);
        co_return;
    }
    switch (ar.GetObjectSchema()) {
    case 1:
        ar.ReadClass(RUNTIME_CLASS(QNCStratum));
        break;
    case 0:
        ar.SetObjectSchema(0);
        break;
    default:
        Fail(CArchiveException::badSchema, ar);
    }
    co_await QN_StratumBody(p, ar);
    ar.ReadStringArray(p->m_aMemberLabels);
    ar.ReadStringArray(p->m_aMemberComments);
}

// ----- QNCRelation: its strata and its path -----

CArchiveTask QN_RelationBody(CObject* pObject, CArchive& ar)
{
    QNCRelation* p = static_cast<QNCRelation*>(pObject);
    if (ar.IsStoring()) {
        ar.PrefetchObject(p->m_pFrom);
        ar.PrefetchObject(p->m_pTo);
        ar.PrefetchObjects(p->m_aDummies);
        ar.PrefetchObjects(p->m_aSubRelations);
        co_await ar.AwaitWriteObject(p->m_pFrom);
        co_await ar.AwaitWriteObject(p->m_pTo);
        QN_WRITE_REFERENCES(ar, p->m_aDummies);
        QN_WRITE_REFERENCES(ar, p->m_aSubRelations);
        co_return;
    }
    switch (ar.GetObjectSchema()) {
    case 1: {
        CObject* pFrom = co_await ar.AwaitReadObject(RUNTIME_CLASS(QNCStratum));
        p->m_pFrom = static_cast<QNCStratum*>(pFrom);
        CObject* pTo = co_await ar.AwaitReadObject(RUNTIME_CLASS(QNCStratum));
        p->m_pTo = static_cast<QNCStratum*>(pTo);
        QN_READ_REFERENCES(ar, QNCDummy, p->m_aDummies);
        QN_READ_REFERENCES(ar, QNCSubRelation, p->m_aSubRelations);
        break;
    }
    case 0:
        Fail(CArchiveException::badClass, ar);
    default:
        Fail(CArchiveException::badSchema, ar);
    }
}

// ----- QNCSubRelation: its ends, its relations and its track -----

CArchiveTask QN_SubRelationBody(CObject* pObject, CArchive& ar)
{
    QNCSubRelation* p = static_cast<QNCSubRelation*>(pObject);
    if (ar.IsStoring()) {
        ar.PrefetchObject(p->m_pEndA);
        ar.PrefetchObject(p->m_pEndB);
        ar.PrefetchObjects(p->m_aRelations);
        co_await ar.AwaitWriteObject(p->m_pEndA);
        co_await ar.AwaitWriteObject(p->m_pEndB);
        QN_WRITE_REFERENCES(ar, p->m_aRelations);
        ar.WriteInt32(p->m_nTrack);
        co_return;
    }
    int nSchema = ar.GetObjectSchema();
    if (nSchema == 0)
        Fail(CArchiveException::badClass, ar);
    if (nSchema != 1 && nSchema != 2)
        Fail(CArchiveException::badSchema, ar);
    CObject* pEndA = co_await ar.AwaitReadObject(RUNTIME_CLASS(QNCObject));
    p->m_pEndA = static_cast<QNCObject*>(pEndA);
    CObject* pEndB = co_await ar.AwaitReadObject(RUNTIME_CLASS(QNCObject));
    p->m_pEndB = static_cast<QNCObject*>(pEndB);
    QN_READ_REFERENCES(ar, QNCRelation, p->m_aRelations);
    if (nSchema == 2) {
        p->m_nTrack = ar.ReadInt32();
    } else if (CQuarnelDoc* pDoc = DocumentOf(ar)) {
        // Stored without tracks: the opening recomputes every level gap.
        pDoc->m_aTrackCount.clear();
    }
}

// ----- QNCConRelation: the members and the label -----

CArchiveTask QN_ConRelationBody(CObject* pObject, CArchive& ar)
{
    QNCConRelation* p = static_cast<QNCConRelation*>(pObject);
    if (ar.IsStoring()) {
        ar.PrefetchObjects(p->m_lstMembers);
        QN_WRITE_REFERENCES(ar, p->m_lstMembers);
        ar.WriteString(p->m_strLabel);
        co_return;
    }
    switch (ar.GetObjectSchema()) {
    case 2:
        QN_READ_REFERENCES(ar, QNCStratum, p->m_lstMembers);
        p->m_strLabel = ar.ReadString();
        break;
    case 1:
        // Stored without a label: the group takes the document's next number.
        QN_READ_REFERENCES(ar, QNCStratum, p->m_lstMembers);
        if (CQuarnelDoc* pDoc = DocumentOf(ar)) {
            p->m_strLabel = std::to_string(pDoc->m_nNextConGroup);
            ++pDoc->m_nNextConGroup;
        }
        break;
    case 0:
        ar.Skip(4);
        SkipValues(ar);
        ar.NoteLinksNotStored(p);
        break;
    default:
        Fail(CArchiveException::badSchema, ar);
    }
}

// ----- Serialize: the body, run on the archive's stack -----

void QNCObject::Serialize(CArchive& ar) { ar.RunTask(QN_ObjectBody(this, ar)); }
void QNCDummy::Serialize(CArchive& ar) { ar.RunTask(QN_DummyBody(this, ar)); }
void QNCStratum::Serialize(CArchive& ar) { ar.RunTask(QN_StratumBody(this, ar)); }
void QNCComposite::Serialize(CArchive& ar) { ar.RunTask(QN_CompositeBody(this, ar)); }
void QNCRelation::Serialize(CArchive& ar) { ar.RunTask(QN_RelationBody(this, ar)); }
void QNCSubRelation::Serialize(CArchive& ar) { ar.RunTask(QN_SubRelationBody(this, ar)); }
void QNCConRelation::Serialize(CArchive& ar) { ar.RunTask(QN_ConRelationBody(this, ar)); }
