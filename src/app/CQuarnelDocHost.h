// CQuarnelDocHost: the GUI side of a diagram document: the framework's file commands and the
// diagram's own commands, File > Page Setup and Layout > Settings, which the document carries
// out on its page setup and diagram settings.
#pragma once

#include "framework/CDocumentHost.h"

class CQuarnelDoc;

class CQuarnelDocHost : public CDocumentHost
{
    DECLARE_COMMAND_MAP()
public:
    using CDocumentHost::CDocumentHost;

    CQuarnelDoc* GetQuarnelDoc() const;

    void OnFilePageSetup();
    void OnLayoutSettings();
};
