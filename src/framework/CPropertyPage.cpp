#include "framework/CPropertyPage.h"

#include <QKeyEvent>

#include "framework/Cp1252.h"
#include "resources/QN_Strings.h"

CPropertyPage::CPropertyPage(unsigned nIDTemplate, unsigned nIDCaption) : CDialog(nIDTemplate, nullptr)
{
    setWindowFlags(Qt::Widget);
    if (nIDCaption)
        m_strCaption = QN_FromCp1252(QN_LoadString(nIDCaption));
}

void CPropertyPage::InitializePage()
{
    if (m_bPageInitialized)
        return;
    m_bPageInitialized = true;
    EnsureInitialized();
}

void CPropertyPage::keyPressEvent(QKeyEvent* pEvent)
{
    // Esc and Enter belong to the sheet: a page that took them itself would hide (Esc) or
    // swallow them (Enter with no default button of its own).
    const bool enter = pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter;
    if (pEvent->matches(QKeySequence::Cancel) || (enter && (pEvent->modifiers() & ~Qt::KeypadModifier) == 0)) {
        pEvent->ignore();
        return;
    }
    CDialog::keyPressEvent(pEvent);
}
