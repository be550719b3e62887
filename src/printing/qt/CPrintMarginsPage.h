// CPrintMarginsPage: the page setup sheet's "Margins" page. Six lengths in centimetres (top,
// right, header, footer, bottom, left), each an edit with an up-down control counting
// hundredths (0 to 30000, wrapping), the two centring check boxes and the page picture, which
// highlights the guide of the edit that has the focus. Leaving the page checks every length
// for a number between 0 and 300.
#pragma once
#include "framework/CExPropertyPage.h"

class CDataExchange;
class CPageLayoutPreview;
class CSpinButtonCtrl;
class QCheckBox;
class QLineEdit;

class CPrintMarginsPage : public CExPropertyPage
{
    Q_OBJECT
public:
    CPrintMarginsPage();

    bool OnInitDialog() override;
    // Coming to the front again, the page shows what it showed when it left.
    bool OnSetActive() override { return true; }
    bool OnKillActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool UpdateData(bool bSaveAndValidate) override;

    // The edit's text as the spin's position: the leading decimal number x 100, truncated,
    // limited to 0..30000 (0 when the text starts with no number).
    static int SpinPosFromText(const std::string& text);
    void SyncSpinFromEdit(unsigned nEditID);
    // A step of a spin: its edit shows the position / 100 with two decimals.
    void OnSpinDelta(unsigned nSpinID, int nPos);
    void OnCenterHorz();
    void OnCenterVert();

    CPageLayoutPreview* m_wndPreview = nullptr;  // control 7018; holds the layout alignment flags
    double m_dTop = 0;
    double m_dRight = 0;
    double m_dHeader = 0;
    double m_dFooter = 0;
    double m_dBottom = 0;
    double m_dLeft = 0;
    bool m_bUpdating = true;
    // The alignment flags before the page is made (moved into the picture by OnInitDialog).
    int m_nAlignment = 0;
    int GetAlignment() const;
    void SetAlignment(int nFlags);

signals:
    // The Print (ID_FILE_PRINT) and Print preview (ID_FILE_PRINT_PREVIEW) buttons, for the sheet.
    void sheetCommand(unsigned nID);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
};
