/*
 * Gives the diagram views the application's current state and opens the element dialogs for them.
 * The getters read m_app at every call and cache nothing, so a changed colour or toggle counts
 * from the next query. The application must outlive this object; its destructor unregisters the
 * host before deleting it.
 */
#include "app/CQuarnelViewHost.h"

#include "app/CMainFrame.h"
#include "app/CMainStatusBar.h"
#include "app/CQuarnelApp.h"
#include "dialogs/CConRelationDialog.h"
#include "dialogs/CCreateRelationDialog.h"
#include "dialogs/CEqualStrataDialog.h"
#include "dialogs/CStratumInfoDialog.h"

CQuarnelViewHost::CQuarnelViewHost(CQuarnelApp& app) : m_app(app) {}

QN_ColorArray CQuarnelViewHost::GetColors() const
{
    QN_ColorArray colors;
    // The bound is the core's array, so that may not be longer than m_aColors with its 12 entries.
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = m_app.m_aColors[i];
    return colors;
}

LOGFONT CQuarnelViewHost::GetDiagramFont() const { return m_app.m_lfFont; }

// The setting is an int kept as it was read; any non-zero value is on.
bool CQuarnelViewHost::GetShowGrid() const { return m_app.m_bGrid != 0; }

bool CQuarnelViewHost::GetShowRelationDirection() const { return m_app.m_bRelationDirection != 0; }

bool CQuarnelViewHost::IsExporting() const { return m_app.m_bExport; }

void CQuarnelViewHost::SetLevelPositionText(int nLevel, int nPosition)
{
    QN_ViewHost::SetLevelPositionText(nLevel, nPosition);
    // There may be no status bar; the base class has the numbers by then regardless.
    if (CMainStatusBar* bar = m_app.GetStatusBar())
        bar->SetLevelPositionText(static_cast<unsigned long>(nLevel), static_cast<unsigned long>(nPosition));
}

bool CQuarnelViewHost::ShowStratumInfo(QWidget* pView, CQuarnelDoc& doc, QNCStratum* pStratum)
{
    CStratumInfoDialog dlg(doc, pStratum, pView);
    dlg.DoModal();
    // True even after a cancel: the dialog's own result is dropped.
    return true;
}

bool CQuarnelViewHost::ShowConRelation(QWidget* pView, CQuarnelDoc& doc, QNCConRelation* pGroup)
{
    CConRelationDialog dlg(doc, pGroup, pView);
    dlg.DoModal();
    return true;
}

bool CQuarnelViewHost::ShowCreateRelation(QWidget* pView, CQuarnelDoc& doc, QNCStratum* pPreselected)
{
    CCreateRelationDialog dlg(doc, pView);
    // Must be set before DoModal, which returns only once the dialog has closed.
    dlg.m_pPreselected = pPreselected;
    dlg.DoModal();
    return true;
}

bool CQuarnelViewHost::ShowEqualStrata(QWidget* pView, CQuarnelDoc& doc, QNCComposite* pSet)
{
    CEqualStrataDialog dlg(doc, pSet, pView);
    dlg.DoModal();
    return true;
}
