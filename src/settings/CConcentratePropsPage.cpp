/*
 * Ties the page to its dialog resource and sets its caption.
 */
#include "settings/CConcentratePropsPage.h"

#include "resources/QN_ResourceIds.h"

CConcentratePropsPage::CConcentratePropsPage() : CExPropertyPage(IDD_PROPS_CONCENTRATE, 0)
{
    SetCaption(tr("Concentrate Relations"));
}
