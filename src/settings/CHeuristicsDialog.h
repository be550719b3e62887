// CHeuristicsDialog: "Configure the Heuristics for Crossings", the heuristic of each of the 50
// crossing-reduction passes (1 Barycenter, 2 Median, 3 BaryMedian, 4 MedianBary), edited in place
// in a two-column list. The dialog works on its own copy of the codes; OK reads the rows back.
#pragma once

#include "framework/CDialog.h"
#include "model/CDiagramProperties.h"

class CComboListCtrl;

class CHeuristicsDialog : public CDialog
{
    Q_OBJECT
public:
    explicit CHeuristicsDialog(QWidget* pParent = nullptr);

    bool OnInitDialog() override;
    // Storing: every row's heuristic name back into its code (unknown names leave it).
    void DoDataExchange(bool bSave);
    void accept() override;

    CComboListCtrl* GetList() const { return m_pList; }
    // The name a code is shown with (anything but 1 to 3 is MedianBary).
    static QString HeuristicName(int nCode);

    int m_nHeuristic[CDiagramProperties::MaxPasses];
    int m_nCrossingPasses = 0;  // carried along, not shown

private:
    CComboListCtrl* m_pList = nullptr;
};
