// The application's settings that the core reads: the default extent of a new diagram, the
// default diagram settings and the import and export flags. The application fills them at
// start-up (from its settings store); tests set them directly.
#pragma once

#include "model/CDiagramProperties.h"

struct QN_AppDefaults
{
    int m_nDefaultPositions = 50;  // "Positions": width of a new diagram, at least 10
    int m_nDefaultLevels = 15;     // "Levels": level count of a new diagram, at least 2
    CDiagramProperties m_defaultProperties;
    bool m_bImport = false;        // set around File > New while File > Import runs
    bool m_bExport = false;        // set while File > Export draws a picture
};

// The one set of application defaults of the process.
QN_AppDefaults& QN_Defaults();
