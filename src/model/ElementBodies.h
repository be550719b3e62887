// The bodies of the diagram elements in the diagram file, as archive tasks
// (model/ElementSerialize.cpp); the class table (model/ClassRegistry.cpp) hands them to the
// archive.
#pragma once

#include "model/CArchive.h"

CArchiveTask QN_ObjectBody(CObject* pObject, CArchive& ar);
CArchiveTask QN_DummyBody(CObject* pObject, CArchive& ar);
CArchiveTask QN_StratumBody(CObject* pObject, CArchive& ar);
CArchiveTask QN_CompositeBody(CObject* pObject, CArchive& ar);
CArchiveTask QN_RelationBody(CObject* pObject, CArchive& ar);
CArchiveTask QN_SubRelationBody(CObject* pObject, CArchive& ar);
CArchiveTask QN_ConRelationBody(CObject* pObject, CArchive& ar);
