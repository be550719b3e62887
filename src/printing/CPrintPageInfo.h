// A document's page setup: margins, header and footer bands with their texts and fonts,
// alignments and centring. Stored in the diagram file.
#pragma once

#include "model/CObject.h"

class CPrintPageInfo : public CObject
{
    DECLARE_SERIAL(CPrintPageInfo)
public:
    CPrintPageInfo();
    ~CPrintPageInfo() override = default;
    void Serialize(CArchive& ar) override;
};
