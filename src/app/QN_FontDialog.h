// QN_FontDialog: the diagram font's chooser: face and style only (the size of the diagram text
// is the views' zoom). It offers the scalable fonts, the styles of the chosen face, and the
// strike-out and underline effects, starting at the given font; on OK it writes the chosen
// face name, weight, italic, underline and strike-out into that LOGFONT and leaves its other
// fields alone.
#pragma once

#include <QString>

#include "framework/CDialog.h"
#include "model/LOGFONT.h"

class QCheckBox;
class QFontComboBox;
class QLabel;
class QListWidget;

enum : unsigned
{
    CF_SCREENFONTS = 0x00000001,
    CF_PRINTERFONTS = 0x00000002,
    CF_EFFECTS = 0x00000100,
    CF_SCALABLEONLY = 0x00020000,
};

class QN_FontDialog : public CDialog
{
    Q_OBJECT
public:
    QN_FontDialog(LOGFONT* pInitial, unsigned nFlags, void* pPrinterDC = nullptr, QWidget* pParent = nullptr);

    bool OnInitDialog() override;
    void accept() override;

    // The choice now (tests drive the dialog through these).
    void SelectFace(const QString& family);
    bool SelectStyle(const QString& style);
    QString GetFaceName() const;
    QString GetStyleName() const;
    QStringList GetStyles() const;
    void SetUnderline(bool bOn);
    void SetStrikeOut(bool bOn);

private:
    void FillStyles();
    void UpdateSample();

    LOGFONT* m_pLogFont;
    unsigned m_nFlags;
    QFontComboBox* m_pFaces = nullptr;
    QListWidget* m_pStyles = nullptr;
    QCheckBox* m_pStrikeOut = nullptr;
    QCheckBox* m_pUnderline = nullptr;
    QLabel* m_pSample = nullptr;
};
