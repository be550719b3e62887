// QN_FontDialog: the diagram font's chooser: face and style only (the size of the diagram text
// is the views' zoom). It offers the scalable fonts, the styles of the chosen face, and the
// strike-out and underline effects, starting at the given font: the face the system shows for
// it and the style of that face nearest its weight and slant. On OK it writes the chosen face
// name, weight, italic, underline and strike-out into that LOGFONT and leaves its other fields
// alone; a face or style the user did not change keeps the LOGFONT's own (the face "Arial"
// stays "Arial", not the name of the face that stands in for it).
#pragma once

#include <QFont>
#include <QString>

#include "framework/CDialog.h"
#include "platform/LOGFONT.h"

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

    QFont m_fontStart;  // the face and style the dialog opened at

    LOGFONT* m_pLogFont;
    unsigned m_nFlags;
    QFontComboBox* m_pFaces = nullptr;
    QListWidget* m_pStyles = nullptr;
    QCheckBox* m_pStrikeOut = nullptr;
    QCheckBox* m_pUnderline = nullptr;
    QLabel* m_pSample = nullptr;
};

// The styles of a face in the usual order: by weight, upright before slanted, the plainest
// name (the shortest: "Book" before "Condensed") first.
QStringList QN_FontStyles(const QString& family);
// The style of the face that shows the weight (LOGFONT scale, 0 counting as 400) and slant
// best: nearest weight, then the same slant, then the plainest name; empty without styles.
QString QN_MatchFontStyle(const QString& family, int nWeight, bool bItalic);
// The font a chooser starts at for the LOGFONT: the face the system shows for it, in its
// matching style (size and effects as the LOGFONT says; the height is left to the caller).
QFont QN_ChooserStartFont(const LOGFONT& lf);
// The chooser's result into the LOGFONT (not its height): the face name only when the chosen
// family differs from the start's, weight and slant only when the chosen style differs.
void QN_TakeChosenFont(const QFont& chosen, const QFont& start, LOGFONT& lf);
