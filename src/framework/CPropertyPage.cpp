#include "framework/CPropertyPage.h"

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
