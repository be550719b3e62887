// CConcentratePropsPage: the settings of relation concentration (mode, the top, bottom and
// subset cardinalities, whether a level is inserted). The diagram settings sheet makes it and
// exchanges its values but never shows it, so OK writes the values back as they came.
#pragma once

#include "framework/CExPropertyPage.h"

class CConcentratePropsPage : public CExPropertyPage
{
    Q_OBJECT
public:
    CConcentratePropsPage();

    int m_nMode = 0;  // the concentrate setting less 1
    unsigned m_nTopLevelCard = 0;
    unsigned m_nBottomLevelCard = 0;
    unsigned m_nConcentrateCard = 0;
    int m_bInsertLevel = 0;
};
