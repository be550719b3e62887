// Storing and reading the diagram elements in the diagram file.
#include "model/Elements.h"

// Element records come with the diagram file format; until then elements store nothing.
void QNCObject::Serialize(CArchive&) {}
void QNCDummy::Serialize(CArchive&) {}
void QNCStratum::Serialize(CArchive&) {}
void QNCComposite::Serialize(CArchive&) {}
void QNCRelation::Serialize(CArchive&) {}
void QNCSubRelation::Serialize(CArchive&) {}
void QNCConRelation::Serialize(CArchive&) {}
