// CRelationPropsPage: "Later/Earlier Relations", the crossing reduction (passes and the
// heuristic of each pass), relation reduction and merging, with a sample picture of the option
// being edited.
#pragma once

#include "framework/CExPropertyPage.h"
#include "model/CDiagramProperties.h"

class CDataExchange;
class CDiagramSampleStatic;
class QSlider;
class QLabel;
class QCheckBox;

class CRelationPropsPage : public CExPropertyPage
{
    Q_OBJECT
public:
    CRelationPropsPage();

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnHeuristicsSettings();
    void OnSetDefaults();

    CDiagramSampleStatic* GetSample() const { return m_pSample; }

    int m_bMerge = 0;
    int m_bReduce = 0;
    int m_nHeuristic[CDiagramProperties::MaxPasses];
    int m_nCrossingPasses = 0;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void SetPassesSample();
    CDiagramSampleStatic* m_pSample = nullptr;
    QSlider* m_pPasses = nullptr;
    QLabel* m_pPassesValue = nullptr;
    QCheckBox* m_pReduce = nullptr;
    QCheckBox* m_pMerge = nullptr;
};
