#include "printing/CPrintPageInfo.h"

IMPLEMENT_SERIAL(CPrintPageInfo, CObject, 1)

CPrintPageInfo::CPrintPageInfo() = default;

// The page setup record comes with the page setup object.
void CPrintPageInfo::Serialize(CArchive&) {}
