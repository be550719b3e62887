/*
 * Lets the user pick a face, a style and two effects, and puts the choice into the caller's
 * LOGFONT. OnInitDialog builds the controls, loads them from that LOGFONT and only then connects
 * the signals. After that a new face refills the style list, and a change of face, style or effect
 * redraws the sample through UpdateSample. The getters read the controls directly, so the controls
 * hold the choice until accept writes it out.
 */
#include "app/QN_FontDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/CQtTextMetrics.h"
#include "framework/Cp1252.h"
#include "framework/DialogControls.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"

// Keeps the caller's pointer, not a copy: the LOGFONT must outlive the dialog, since OnInitDialog
// reads it and accept writes to it.
QN_FontDialog::QN_FontDialog(LOGFONT* pInitial, unsigned nFlags, void*, QWidget* pParent)
    : CDialog(0, pParent), m_pLogFont(pInitial), m_nFlags(nFlags)
{
    setWindowTitle(tr("Font"));
}

bool QN_FontDialog::OnInitDialog()
{
    auto* grid = new QGridLayout(this);
    auto* faceLabel = new QLabel(tr("&Font:"), this);
    auto* styleLabel = new QLabel(tr("Font st&yle:"), this);
    grid->addWidget(faceLabel, 0, 0);
    grid->addWidget(styleLabel, 0, 1);

    m_pFaces = new QFontComboBox(this);
    SetDlgCtrlID(m_pFaces, IDC_FONTDLG_NAME_LIST);
    if (m_nFlags & CF_SCALABLEONLY)
        m_pFaces->setFontFilters(QFontComboBox::ScalableFonts);
    grid->addWidget(m_pFaces, 1, 0);

    m_pStyles = new QListWidget(this);
    SetDlgCtrlID(m_pStyles, IDC_FONTDLG_STYLE_LIST);
    grid->addWidget(m_pStyles, 1, 1, 2, 1);
    // Buddies can be set only now that both controls exist; they make Alt+F and Alt+Y move the
    // focus from the labels to the lists.
    faceLabel->setBuddy(m_pFaces);
    styleLabel->setBuddy(m_pStyles);

    // Effects: strike-out and underline (the colour list of the platform's dialog is not offered).
    auto* effects = new QGroupBox(tr("Effects"), this);
    SetDlgCtrlID(effects, IDC_FONTDLG_EFFECTS_GROUP);
    auto* effectsLayout = new QVBoxLayout(effects);
    m_pStrikeOut = new QCheckBox(tr("Stri&keout"), effects);
    m_pUnderline = new QCheckBox(tr("&Underline"), effects);
    effectsLayout->addWidget(m_pStrikeOut);
    effectsLayout->addWidget(m_pUnderline);
    // Without CF_EFFECTS the box is hidden but its check boxes still exist and are loaded below,
    // so accept writes the font's own strike-out and underline back unchanged.
    effects->setVisible((m_nFlags & CF_EFFECTS) != 0);

    auto* sample = new QGroupBox(tr("Sample"), this);
    SetDlgCtrlID(sample, IDC_FONTDLG_SAMPLE_GROUP);
    auto* sampleLayout = new QVBoxLayout(sample);
    m_pSample = new QLabel(QStringLiteral("AaBbYyZz"), sample);
    m_pSample->setAlignment(Qt::AlignCenter);
    m_pSample->setMinimumHeight(48);
    sampleLayout->addWidget(m_pSample);
    grid->addWidget(effects, 3, 0);
    grid->addWidget(sample, 3, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Ok), IDOK);
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
    connect(buttons, &QDialogButtonBox::accepted, this, &QN_FontDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QN_FontDialog::reject);
    grid->addWidget(buttons, 4, 0, 1, 2);

    // Start at the given font.
    QFont initial = QN_FontFromLogFont(*m_pLogFont);
    // No signal is connected yet, so setting the face does not fill the style list; FillStyles has
    // to be called by hand, and before SelectStyle, which searches that list.
    m_pFaces->setCurrentFont(initial);
    FillStyles();
    QString style = QFontDatabase::styleString(initial);
    // Falls back to the first style when the font's own is not listed, so that GetStyleName has a
    // current item to read.
    if (!SelectStyle(style) && m_pStyles->count() > 0)
        m_pStyles->setCurrentRow(0);
    m_pStrikeOut->setChecked(m_pLogFont->lfStrikeOut != 0);
    m_pUnderline->setChecked(m_pLogFont->lfUnderline != 0);

    // The style name is read before FillStyles clears the list. Going from a face in "Bold" to
    // another that has "Bold" keeps it; otherwise the first row is taken.
    connect(m_pFaces, &QFontComboBox::currentFontChanged, this, [this] {
        QString previous = GetStyleName();
        FillStyles();
        if (!SelectStyle(previous) && m_pStyles->count() > 0)
            m_pStyles->setCurrentRow(0);
        UpdateSample();
    });
    connect(m_pStyles, &QListWidget::currentRowChanged, this, [this] { UpdateSample(); });
    connect(m_pStrikeOut, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    connect(m_pUnderline, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    // The controls were set before the connections were made, so the first sample is drawn here.
    UpdateSample();
    return true;
}

void QN_FontDialog::FillStyles()
{
    m_pStyles->clear();
    m_pStyles->addItems(QFontDatabase::styles(m_pFaces->currentFont().family()));
}

void QN_FontDialog::UpdateSample()
{
    // The sample is always 14 points: the dialog chooses no size.
    QFont font = QFontDatabase::font(GetFaceName(), GetStyleName(), 14);
    font.setStrikeOut(m_pStrikeOut->isChecked());
    font.setUnderline(m_pUnderline->isChecked());
    m_pSample->setFont(font);
}

void QN_FontDialog::SelectFace(const QString& family)
{
    EnsureInitialized();
    m_pFaces->setCurrentFont(QFont(family));
}

// Matches the whole text without regard to case: "bold" selects "Bold", while "Bol" finds nothing,
// returns false and leaves the selection as it was.
bool QN_FontDialog::SelectStyle(const QString& style)
{
    EnsureInitialized();
    QList<QListWidgetItem*> found = m_pStyles->findItems(style, Qt::MatchFixedString);
    if (found.isEmpty())
        return false;
    m_pStyles->setCurrentItem(found.front());
    return true;
}

// The control pointers are null until OnInitDialog has run; the getters then answer with empty
// values.
QString QN_FontDialog::GetFaceName() const { return m_pFaces ? m_pFaces->currentFont().family() : QString(); }

QString QN_FontDialog::GetStyleName() const
{
    return m_pStyles && m_pStyles->currentItem() ? m_pStyles->currentItem()->text() : QString();
}

QStringList QN_FontDialog::GetStyles() const
{
    QStringList styles;
    if (m_pStyles)
        for (int i = 0; i < m_pStyles->count(); ++i)
            styles << m_pStyles->item(i)->text();
    return styles;
}

void QN_FontDialog::SetUnderline(bool bOn)
{
    EnsureInitialized();
    m_pUnderline->setChecked(bOn);
}

void QN_FontDialog::SetStrikeOut(bool bOn)
{
    EnsureInitialized();
    m_pStrikeOut->setChecked(bOn);
}

void QN_FontDialog::accept()
{
    QString family = GetFaceName();
    QString style = GetStyleName();
    SetLogFontFaceName(*m_pLogFont, QN_ToCp1252(family));
    m_pLogFont->lfWeight = QFontDatabase::weight(family, style);
    // The font database answers -1 for a face and style it does not know; 400, the normal weight,
    // is stored instead.
    if (m_pLogFont->lfWeight <= 0)
        m_pLogFont->lfWeight = 400;
    m_pLogFont->lfItalic = QFontDatabase::italic(family, style) ? 1 : 0;
    m_pLogFont->lfUnderline = m_pUnderline->isChecked() ? 1 : 0;
    m_pLogFont->lfStrikeOut = m_pStrikeOut->isChecked() ? 1 : 0;
    // The LOGFONT is filled before the dialog closes, so the caller can use it as soon as OK is
    // reported.
    CDialog::accept();
}
