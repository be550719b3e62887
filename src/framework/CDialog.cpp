#include "framework/CDialog.h"

#include "model/QN_UserInterface.h"

namespace {
CDialog::Runner g_runner;
}  // namespace

CDialog::CDialog(unsigned nIDTemplate, QWidget* pParent) : QDialog(pParent), m_nIDHelp(nIDTemplate) {}

void CDialog::SetModalRunner(Runner runner) { g_runner = std::move(runner); }

void CDialog::EnsureInitialized()
{
    if (m_bInitialized)
        return;
    m_bInitialized = true;
    OnInitDialog();
}

int CDialog::DoModal()
{
    EnsureInitialized();
    if (g_runner)
        return g_runner(*this);
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CDialog::setVisible(bool bVisible)
{
    if (bVisible)
        EnsureInitialized();
    QDialog::setVisible(bVisible);
}
