// What the diagram views get from the application: its colours, diagram font and initial
// toggles, the export flag, the status bar's level and position pane, and the element dialogs.
#pragma once

#include "view/QN_ViewHost.h"

class CQuarnelApp;

class CQuarnelViewHost : public QN_ViewHost
{
public:
    // Also gives the main frame its maker of the Find tool window.
    explicit CQuarnelViewHost(CQuarnelApp& app);

    QN_ColorArray GetColors() const override;
    LOGFONT GetDiagramFont() const override;
    bool GetShowGrid() const override;
    bool GetShowRelationDirection() const override;
    bool IsExporting() const override;
    void SetLevelPositionText(int nLevel, int nPosition) override;
    bool ShowStratumInfo(QWidget* pView, CQuarnelDoc& doc, QNCStratum* pStratum) override;
    bool ShowEqualStrata(QWidget* pView, CQuarnelDoc& doc, QNCComposite* pSet) override;
    bool ShowConRelation(QWidget* pView, CQuarnelDoc& doc, QNCConRelation* pGroup) override;
    bool ShowCreateRelation(QWidget* pView, CQuarnelDoc& doc, QNCStratum* pPreselected) override;

private:
    CQuarnelApp& m_app;
};
