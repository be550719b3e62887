// The fixed table of the classes a diagram file may hold, looked up by exact name.
#include <cstring>

#include "model/CQuarnelDoc.h"
#include "model/ElementBodies.h"

namespace {

// The document's class record opens every file; an object record of the document's class
// is refused (it would make the reader build a second document inside the first).
const CArchiveClassInfo kClasses[] = {
    {&CQuarnelDoc::classCQuarnelDoc, nullptr, false},
    {&QNCObject::classQNCObject, &QN_ObjectBody, true},
    {&QNCDummy::classQNCDummy, &QN_DummyBody, true},
    {&QNCStratum::classQNCStratum, &QN_StratumBody, true},
    {&QNCComposite::classQNCComposite, &QN_CompositeBody, true},
    {&QNCRelation::classQNCRelation, &QN_RelationBody, true},
    {&QNCSubRelation::classQNCSubRelation, &QN_SubRelationBody, true},
    {&QNCConRelation::classQNCConRelation, &QN_ConRelationBody, true},
};

}  // namespace

const CRuntimeClass* CRuntimeClass::FromName(std::string_view name)
{
    for (const CArchiveClassInfo& entry : kClasses)
        if (name == entry.m_pClass->m_lpszClassName)
            return entry.m_pClass;
    return nullptr;
}

const CArchiveClassInfo* QN_FindArchiveClass(const CRuntimeClass* pClass)
{
    for (const CArchiveClassInfo& entry : kClasses)
        if (entry.m_pClass == pClass)
            return &entry;
    return nullptr;
}
