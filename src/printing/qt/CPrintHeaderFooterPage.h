// CPrintHeaderFooterPage: the page setup sheet's "Header/Footer" page. For each band: a text
// edit, a font button, three alignment buttons that act as a radio group, a button with the
// menu of field codes (appended at the end of the band's text) and a preview of the expanded
// text with sample values, in the band's font and alignment.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/CExPropertyPage.h"
#include "platform/LOGFONT.h"

class CBitmapButton;
class CDataExchange;
class CFlatButton;
class CFlatToggleButton;
class CHeaderFooterPreview;

class CPrintHeaderFooterPage : public CExPropertyPage
{
    Q_OBJECT
public:
    CPrintHeaderFooterPage();

    bool OnInitDialog() override;
    // Coming to the front again, the page shows what it showed when it left.
    bool OnSetActive() override { return true; }
    bool OnKillActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool UpdateData(bool bSaveAndValidate) override;
    virtual std::string ExpandFieldCodes(const std::string& text) const;

    void OnHeaderChanged();
    void OnFooterChanged();
    // One of the six alignment buttons was clicked.
    void OnAlignment(unsigned nID);
    // The font button of the band (7102 header, 7108 footer).
    void OnFont(bool bHeader);
    // The field-code button of the band: its menu, then the chosen command.
    void OnCodes(bool bHeader);
    // Commands 32813 to 32818 append their code to the band whose menu opened last; false for others.
    bool OnCommand(unsigned nID);

    // The band's alignment and font, kept in the previews (usable before the page is made).
    int GetHeaderAlignment() const;
    int GetFooterAlignment() const;
    void SetHeaderAlignment(int n);
    void SetFooterAlignment(int n);

    // Replaces the font dialog (tests): gets the font in screen pixels, answers false for Cancel.
    using FontPicker = std::function<bool(LOGFONT& lfPixels, QWidget* pParent)>;
    static void SetFontPicker(FontPicker picker);

    std::string m_strFooter;
    std::string m_strHeader;
    CFlatButton* m_btnHeaderFont = nullptr;
    CFlatToggleButton* m_btnHeaderLeft = nullptr;
    CFlatToggleButton* m_btnHeaderCenter = nullptr;
    CFlatToggleButton* m_btnHeaderRight = nullptr;
    CFlatButton* m_btnFooterFont = nullptr;
    CFlatToggleButton* m_btnFooterRight = nullptr;
    CFlatToggleButton* m_btnFooterLeft = nullptr;
    CFlatToggleButton* m_btnFooterCenter = nullptr;
    CHeaderFooterPreview* m_wndHeaderPreview;  // made with the page: it holds alignment and font
    CHeaderFooterPreview* m_wndFooterPreview;
    CBitmapButton* m_btnHeaderCodes = nullptr;
    CBitmapButton* m_btnFooterCodes = nullptr;
    std::vector<std::string> m_aFieldCodes;
    std::vector<std::string> m_aSampleValues;
    bool m_bHeaderMenu = false;
    bool m_bFooterMenu = false;
    // The title that &F shows (the edited diagram's); empty: "<filename>".
    std::string m_strDocumentTitle;

signals:
    // The Print (ID_FILE_PRINT) and Print preview (ID_FILE_PRINT_PREVIEW) buttons, for the sheet.
    void sheetCommand(unsigned nID);

private:
    void PressAlignment(bool bHeader, int nAlignment);
};
