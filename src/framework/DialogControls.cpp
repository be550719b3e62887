/*
 * Keeps control ids and help ids as dynamic properties, so any widget can carry them without a
 * subclass. A property that was not set reads as an invalid QVariant, which converts to 0.
 */
#include "framework/DialogControls.h"

#include <QVariant>
#include <QWidget>

namespace {
const char kCtrlId[] = "ctrlId";
const char kHelpId[] = "helpId";
}  // namespace

void SetDlgCtrlID(QWidget* pControl, unsigned nID)
{
    if (!pControl)
        return;
    pControl->setProperty(kCtrlId, nID);
    pControl->setObjectName(QStringLiteral("c%1").arg(nID));
}

unsigned GetDlgCtrlID(const QWidget* pControl)
{
    return pControl ? pControl->property(kCtrlId).toUInt() : 0;
}

QWidget* GetDlgItem(const QWidget* pDialog, unsigned nID)
{
    if (!pDialog)
        return nullptr;
    // Searches all levels below the dialog and returns the first match; asking for 0 finds a
    // widget without an id.
    for (QWidget* w : pDialog->findChildren<QWidget*>())
        if (GetDlgCtrlID(w) == nID)
            return w;
    return nullptr;
}

void SetWindowContextHelpId(QWidget* pWindow, uint32_t nHelpId)
{
    if (pWindow)
        pWindow->setProperty(kHelpId, nHelpId);
}

uint32_t GetWindowContextHelpId(const QWidget* pWindow)
{
    return pWindow ? pWindow->property(kHelpId).toUInt() : 0;
}

bool HasWindowContextHelpId(const QWidget* pWindow)
{
    // Tells a stored 0 from no id.
    return pWindow && pWindow->property(kHelpId).isValid();
}
