// CPlacementPropsPage: "Strata Placement", the horizontal placement effort, the intermediate
// levels, the level heights and the strata per level, with a sample picture of the option
// being edited.
#pragma once

#include "framework/CExPropertyPage.h"

class CDataExchange;
class CDiagramSampleStatic;
class CSpinButtonCtrl;
class QLabel;
class QLineEdit;
class QSlider;

class CPlacementPropsPage : public CExPropertyPage
{
    Q_OBJECT
public:
    CPlacementPropsPage();

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSetDefaults();

    // The edit's text read as the C library's atoi reads it, then raised to the lower bound and
    // cut to the upper one.
    int GetClampedInt(unsigned nIDC, int nLower, int nUpper) const;
    static int ClampedAtoi(const std::string& text, int nLower, int nUpper);

    CDiagramSampleStatic* GetSample() const { return m_pSample; }

    int m_nHorzPlacement = 0;
    int m_nLevelIncrement = 0;
    unsigned m_nMinLevelHeight = 0;
    unsigned m_nMaxLevelHeight = 0;
    unsigned m_nMinStrataInLevel = 0;
    unsigned m_nMaxStrataInLevel = 0;
    bool m_bInitializing = true;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void OnEditChange(unsigned nIDC);
    CDiagramSampleStatic* m_pSample = nullptr;
    QSlider* m_pHorz = nullptr;
    QLabel* m_pHorzValue = nullptr;
};
